#pragma once
// ContactTable: the pairs of colliders that were touching at the end of the last step, so a
// step can tell a contact that begins from one that goes on, and find the ones that ended.
// An open-addressing table by pair key (linear probing, kept at most half full) whose
// entries are the contact itself, 8 bytes: the pair key with one bit that says whether the
// step has seen it. A step's look-up of a pair that goes on, and marking it seen, touch one
// place in memory, and at 100,000 colliders the table is half the lines a 16-byte entry
// with a step number would need. The step then walks the entries once to collect the
// contacts not seen.
//
// The seen bit is the parity of the step: a step ends by taking out the contacts it did not
// see (takeUnseen), so every contact left was seen in it or joined in it, and at the next
// beginStep() all of them read as unseen without a pass over the table. Nothing allocates once it has grown to the scene's number of
// contacts. Used by the 3D and the 2D trigger worlds.

#include "engine/core/prefetch.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace sr {

// The key of an unordered pair of proxy slots. Slots stay below 2^31 (a world of that many
// colliders would not fit in memory): the table keeps its seen bit in the higher slot's top
// bit.
constexpr std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
constexpr std::uint32_t lowerSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
constexpr std::uint32_t higherSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

class ContactTable {
 public:
  // A new step: every contact reads as unseen until markSeen or insert.
  void beginStep() { seenNow_ ^= SeenBit; }
  // Marks the contact of `key` seen in this step; false when there is none.
  bool markSeen(std::uint64_t key);
  bool contains(std::uint64_t key) const { return findEntry(key) < entries_.size(); }
  // Adds a contact that is not yet in the table, seen in this step.
  void insert(std::uint64_t key);
  // Removes the contact of `key` if present.
  void erase(std::uint64_t key);
  // Asks for the place of `key` to be brought into cache ahead of a look-up: a step looks
  // up its pairs in a batch and prefetches a few ahead, so the misses overlap.
  void prefetchEntry(std::uint64_t key) const {
    if (entries_.empty()) return;
    // A look-up reads two places, which may run into the next line.
    const std::size_t at = home(key);
    prefetch(&entries_[at]);
    prefetch(&entries_[(at + 1) & (entries_.size() - 1)]);
  }
  void clear();

  // Ends the step: removes every contact not seen since beginStep and appends its key to
  // `keys`, in the table's order (which depends only on the keys and the order they came
  // and went).
  void takeUnseen(std::vector<std::uint64_t>& keys);
  // Calls visit(key) for every contact, in the table's order. visit must not change the
  // table.
  template <class Visit>
  void forEach(Visit&& visit) const {
    if (count_ == 0) return;
    for (std::uint64_t word : entries_)
      if (word != Empty) visit(word & ~SeenBit);
  }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::uint64_t Empty = ~std::uint64_t{0};  // no pair of two slots has it
  static constexpr std::uint64_t SeenBit = std::uint64_t{1} << 31;
  static constexpr std::size_t MinEntries = 64;
  std::size_t home(std::uint64_t key) const;
  std::size_t findEntry(std::uint64_t key) const;  // the entry of key, or entries_.size()
  void grow();

  std::vector<std::uint64_t> entries_;  // key | seen bit, or Empty; size a power of two (or zero)
  std::size_t count_ = 0;
  int shift_ = 58;  // 64 - log2(entries_.size()): the hash's top bits pick the home
  std::uint64_t seenNow_ = 0;  // the seen bit's value for this step
};

}  // namespace sr

#pragma once
// ContactTable: the pairs of colliders that were touching at the end of the last step, so a
// step can tell a contact that begins from one that goes on, and find the ones that ended.
// An open-addressing table by pair key (linear probing, kept at most half full) whose
// entries hold the contact itself: a step's look-up of a pair that goes on, and marking it
// seen, touch one place in memory. The step then walks the entries once to find the
// contacts not seen. Nothing allocates once it has grown to the scene's number of
// contacts. Used by the 3D and the 2D trigger worlds.

#include "engine/core/prefetch.h"

#include <cstdint>
#include <vector>

namespace sr {

// The key of an unordered pair of proxy slots.
constexpr std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
constexpr std::uint32_t lowerSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
constexpr std::uint32_t higherSlot(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xFFFFFFFFu); }

class ContactTable {
 public:
  struct Contact {
    std::uint64_t key;
    std::uint32_t seenStep;  // the last step that found the pair touching
  };

  // The contact of `key`, or nullptr. The pointer is valid until the next insert or erase.
  Contact* find(std::uint64_t key);
  // Adds a contact that is not yet in the table.
  void insert(std::uint64_t key, std::uint32_t seenStep);
  // Removes the contact of `key` if present.
  void erase(std::uint64_t key);
  // Asks for the place of `key` to be brought into cache ahead of a find: a step looks up
  // its pairs in a batch and prefetches a few ahead, so the misses overlap.
  void prefetchEntry(std::uint64_t key) const {
    if (!entries_.empty()) prefetch(&entries_[home(key)]);
  }
  void clear();

  // Calls visit(const Contact&) for every contact, in the table's order (which depends only
  // on the keys and the order they came and went). visit must not change the table.
  template <class Visit>
  void forEach(Visit&& visit) const {
    if (count_ == 0) return;
    for (const Contact& c : entries_)
      if (c.key != Empty) visit(c);
  }
  std::size_t size() const { return count_; }

 private:
  static constexpr std::uint64_t Empty = ~std::uint64_t{0};  // no pair of two slots has it
  std::size_t home(std::uint64_t key) const;
  std::size_t findEntry(std::uint64_t key) const;  // the entry of key, or entries_.size()
  void grow();

  std::vector<Contact> entries_;  // size is a power of two (or zero)
  std::size_t count_ = 0;
  int shift_ = 58;  // 64 - log2(entries_.size()): the hash's top bits pick the home
};

}  // namespace sr

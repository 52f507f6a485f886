#pragma once
// ContactTable: the pairs of colliders that were touching at the end of the last step, so a
// step can tell a contact that begins from one that goes on, and find the ones that ended.
// A dense list of contacts (walked once a step) plus an open-addressing index by pair key
// (linear probing, kept at most half full). Nothing allocates once it has grown to the
// scene's number of contacts. Used by the 3D and the 2D trigger worlds.

#include <cstdint>
#include <vector>

namespace sr {

// The key of an unordered pair of proxy slots.
constexpr std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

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
  // Removes the contact of `key` if present; the last contact of the list takes its place.
  void erase(std::uint64_t key);
  void clear();

  std::vector<Contact>& contacts() { return contacts_; }
  std::size_t size() const { return contacts_.size(); }

 private:
  static constexpr std::uint32_t Empty = 0xFFFFFFFFu;
  struct Entry {
    std::uint64_t key;
    std::uint32_t index;  // into contacts_, or Empty
  };
  std::size_t home(std::uint64_t key) const;
  std::size_t findEntry(std::uint64_t key) const;  // the entry of key, or entries_.size()
  void grow();

  std::vector<Contact> contacts_;
  std::vector<Entry> entries_;  // size is a power of two (or zero)
  int shift_ = 58;              // 64 - log2(entries_.size()): the hash's top bits pick the home
};

}  // namespace sr

#include "engine/physics/contact_table.h"

namespace sr {

std::size_t ContactTable::home(std::uint64_t key) const {
  // Fibonacci hashing spreads the slot pairs, which are small and close together.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t ContactTable::findEntry(std::uint64_t key) const {
  if (entries_.empty()) return 0;
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = home(key);; i = (i + 1) & mask) {
    const std::uint64_t k = entries_[i].key;
    if (k == key) return i;
    if (k == Empty) return entries_.size();
  }
}

ContactTable::Contact* ContactTable::find(std::uint64_t key) {
  std::size_t i = findEntry(key);
  return i < entries_.size() ? &entries_[i] : nullptr;
}

void ContactTable::grow() {
  std::vector<Contact> old;
  old.swap(entries_);
  const std::size_t size = old.empty() ? 64 : old.size() * 2;
  entries_.assign(size, Contact{Empty, 0});
  int bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  shift_ = 64 - bits;
  const std::size_t mask = size - 1;
  for (const Contact& c : old) {
    if (c.key == Empty) continue;
    std::size_t i = home(c.key);
    while (entries_[i].key != Empty) i = (i + 1) & mask;
    entries_[i] = c;
  }
}

void ContactTable::insert(std::uint64_t key, std::uint32_t seenStep) {
  if ((count_ + 1) * 2 > entries_.size()) grow();
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = home(key);
  while (entries_[i].key != Empty) i = (i + 1) & mask;
  entries_[i] = {key, seenStep};
  ++count_;
}

void ContactTable::erase(std::uint64_t key) {
  std::size_t i = findEntry(key);
  if (i >= entries_.size()) return;
  --count_;
  // Backward-shift deletion: pull later entries of the probe run into the hole, so lookups
  // never need tombstones.
  const std::size_t mask = entries_.size() - 1;
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask; entries_[j].key != Empty; j = (j + 1) & mask) {
    const std::size_t h = home(entries_[j].key);
    // The entry at j may move to the hole when its home does not lie in (hole, j].
    const bool homeInRange = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
    if (!homeInRange) {
      entries_[hole] = entries_[j];
      hole = j;
    }
  }
  entries_[hole] = {Empty, 0};
}

void ContactTable::clear() {
  for (Contact& c : entries_) c = {Empty, 0};
  count_ = 0;
}

}  // namespace sr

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
    const Entry& e = entries_[i];
    if (e.index == Empty) return entries_.size();
    if (e.key == key) return i;
  }
}

ContactTable::Contact* ContactTable::find(std::uint64_t key) {
  std::size_t i = findEntry(key);
  return i < entries_.size() ? &contacts_[entries_[i].index] : nullptr;
}

void ContactTable::grow() {
  std::size_t size = entries_.empty() ? 64 : entries_.size() * 2;
  entries_.assign(size, Entry{0, Empty});
  int bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  shift_ = 64 - bits;
  const std::size_t mask = size - 1;
  for (std::uint32_t index = 0; index < contacts_.size(); ++index) {
    std::size_t i = home(contacts_[index].key);
    while (entries_[i].index != Empty) i = (i + 1) & mask;
    entries_[i] = {contacts_[index].key, index};
  }
}

void ContactTable::insert(std::uint64_t key, std::uint32_t seenStep) {
  if ((contacts_.size() + 1) * 2 > entries_.size()) grow();
  contacts_.push_back({key, seenStep});
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = home(key);
  while (entries_[i].index != Empty) i = (i + 1) & mask;
  entries_[i] = {key, static_cast<std::uint32_t>(contacts_.size() - 1)};
}

void ContactTable::erase(std::uint64_t key) {
  std::size_t i = findEntry(key);
  if (i >= entries_.size()) return;
  const std::uint32_t index = entries_[i].index;
  // Keep the list dense: the last contact moves into the hole, and its entry follows it.
  const std::uint32_t last = static_cast<std::uint32_t>(contacts_.size() - 1);
  if (index != last) {
    contacts_[index] = contacts_[last];
    entries_[findEntry(contacts_[index].key)].index = index;
  }
  contacts_.pop_back();
  // Backward-shift deletion: pull later entries of the probe run into the hole, so lookups
  // never need tombstones.
  const std::size_t mask = entries_.size() - 1;
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask; entries_[j].index != Empty; j = (j + 1) & mask) {
    const std::size_t h = home(entries_[j].key);
    // The entry at j may move to the hole when its home does not lie in (hole, j].
    const bool homeInRange = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
    if (!homeInRange) {
      entries_[hole] = entries_[j];
      hole = j;
    }
  }
  entries_[hole] = {0, Empty};
}

void ContactTable::clear() {
  contacts_.clear();
  for (Entry& e : entries_) e = {0, Empty};
}

}  // namespace sr

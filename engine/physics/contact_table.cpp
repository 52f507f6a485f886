#include "engine/physics/contact_table.h"

namespace sr {

std::size_t ContactTable::home(std::uint64_t key) const {
  // Fibonacci hashing spreads the slot pairs, which are small and close together.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t ContactTable::findEntry(std::uint64_t key) const {
  if (entries_.empty()) return 0;
  // Two places of the probe run at once: at most half full, most runs end within two, so
  // the branch that matters (whether the two settle it) is mostly right, where a branch per
  // place mispredicted on most look-ups.
  const std::size_t mask = entries_.size() - 1;
  auto settles = [key](std::uint64_t word) { return ((word & ~SeenBit) == key) | (word == Empty); };
  for (std::size_t i = home(key);; i = (i + 2) & mask) {
    // As bits, so the compiler keeps one branch rather than a branch per test.
    const unsigned settled = static_cast<unsigned>(settles(entries_[i])) |
                             static_cast<unsigned>(settles(entries_[(i + 1) & mask])) << 1;
    if (settled == 0) continue;
    const std::size_t at = (i + ((settled & 1u) ^ 1u)) & mask;
    return entries_[at] == Empty ? entries_.size() : at;
  }
}

bool ContactTable::markSeen(std::uint64_t key) {
  const std::size_t i = findEntry(key);
  if (i >= entries_.size()) return false;
  entries_[i] = key | seenNow_;
  return true;
}

void ContactTable::grow() {
  std::vector<std::uint64_t> old;
  old.swap(entries_);
  const std::size_t size = old.empty() ? MinEntries : old.size() * 2;
  entries_.assign(size, Empty);
  int bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  shift_ = 64 - bits;
  const std::size_t mask = size - 1;
  for (std::uint64_t word : old) {
    if (word == Empty) continue;
    std::size_t i = home(word & ~SeenBit);
    while (entries_[i] != Empty) i = (i + 1) & mask;
    entries_[i] = word;
  }
}

void ContactTable::insert(std::uint64_t key) {
  assert((key & SeenBit) == 0 && "slots stay below 2^31");
  if ((count_ + 1) * 2 > entries_.size()) grow();
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = home(key);
  while (entries_[i] != Empty) i = (i + 1) & mask;
  entries_[i] = key | seenNow_;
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
  for (std::size_t j = (hole + 1) & mask; entries_[j] != Empty; j = (j + 1) & mask) {
    const std::size_t h = home(entries_[j] & ~SeenBit);
    // The entry at j may move to the hole when its home does not lie in (hole, j].
    const bool homeInRange = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
    if (!homeInRange) {
      entries_[hole] = entries_[j];
      hole = j;
    }
  }
  entries_[hole] = Empty;
}

void ContactTable::takeUnseen(std::vector<std::uint64_t>& keys) {
  if (count_ == 0) return;
  // Without a branch per entry: whether an entry is taken is as good as random, and at
  // 100,000 colliders the mispredictions of a branch cost more than the walk's reads. Each
  // block's keys are written one after another and kept only when they count.
  constexpr std::size_t Block = MinEntries;  // the size is a power of two, so whole blocks
  const std::size_t start = keys.size();
  const std::uint64_t seenNow = seenNow_;
  std::uint64_t taken[Block];
  for (std::size_t begin = 0; begin < entries_.size(); begin += Block) {
    const std::uint64_t* block = entries_.data() + begin;
    std::size_t n = 0;
    for (std::size_t i = 0; i < Block; ++i) {
      const std::uint64_t word = block[i];
      taken[n] = word & ~SeenBit;
      n += static_cast<std::size_t>((word != Empty) & ((word & SeenBit) != seenNow));
    }
    keys.insert(keys.end(), taken, taken + n);
  }
  // Collected first: each removal may shift later entries of its run.
  for (std::size_t k = start; k < keys.size(); ++k) erase(keys[k]);
}

void ContactTable::clear() {
  for (std::uint64_t& word : entries_) word = Empty;
  count_ = 0;
}

}  // namespace sr

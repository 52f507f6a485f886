#pragma once
// Arithmetic on progress values that come from the store. A person can write any 32-bit
// value there (`signrunner store set KickLevel 2147483647`), so sums and products of stored
// values are taken in 64 bits and saturate at the 32-bit limits instead of overflowing: the
// game shows a silly number rather than having undefined behaviour.

#include <cstdint>
#include <limits>

namespace sr::game {

constexpr std::int32_t saturatedInt(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

// a + b, saturated.
constexpr std::int32_t addSaturated(std::int32_t a, std::int64_t b) {
  return saturatedInt(static_cast<std::int64_t>(a) + b);
}

}  // namespace sr::game

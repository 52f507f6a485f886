#pragma once
// prefetch: asks the processor to bring memory into cache ahead of use. The world's hook
// walks and the physics step go over 100,000 components or colliders a frame, none of which
// a plain loop would have in cache at that size; asking a few ahead lets the misses overlap
// the work on the others. A hint only: it never changes what the code does,
// and compilers without the builtin get nothing. Header only.

#include <cstddef>

namespace sr {

// The `lines` cache lines (64 bytes) from `address` on; `forWrite` when they will be written.
inline void prefetch(const void* address, int lines = 1, bool forWrite = false) {
#if defined(__GNUC__) || defined(__clang__)
  const char* p = static_cast<const char*>(address);
  for (int i = 0; i < lines; ++i) {
    if (forWrite) __builtin_prefetch(p + std::ptrdiff_t{64} * i, 1);
    else __builtin_prefetch(p + std::ptrdiff_t{64} * i, 0);
  }
#else
  (void)address;
  (void)lines;
  (void)forWrite;
#endif
}

}  // namespace sr

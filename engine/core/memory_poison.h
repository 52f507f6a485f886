#pragma once
// poisonMemory / unpoisonMemory: tell the address sanitizer that memory an arena keeps is not
// in use (a free cell) or is in use again. The arenas reuse their own cells instead of
// freeing them, so without this a pointer kept past its object's destruction would read a
// reused cell unseen. Nothing in other builds. Header only.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SR_MEMORY_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_MEMORY_POISONS 1
#endif
#endif
#if defined(SR_MEMORY_POISONS)
#include <sanitizer/asan_interface.h>
#endif

namespace sr {

inline void poisonMemory([[maybe_unused]] const void* address, [[maybe_unused]] std::size_t size) {
#if defined(SR_MEMORY_POISONS)
  ASAN_POISON_MEMORY_REGION(address, size);
#endif
}

inline void unpoisonMemory([[maybe_unused]] const void* address, [[maybe_unused]] std::size_t size) {
#if defined(SR_MEMORY_POISONS)
  ASAN_UNPOISON_MEMORY_REGION(address, size);
#endif
}

}  // namespace sr

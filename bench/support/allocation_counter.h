#pragma once
// Counts every allocation of the process, so a benchmark can show whether a steady frame
// allocates. It replaces the global operator new and delete: include it in the one source
// file of a benchmark executable, and read sr::bench::allocationCount around the work.

#include <atomic>
#include <cstdlib>
#include <new>

namespace sr::bench {
inline std::atomic<long long> allocationCount{0};
}  // namespace sr::bench

void* operator new(std::size_t size) {
  sr::bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

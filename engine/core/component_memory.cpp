#include "engine/core/component_memory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SR_COMPONENT_MEMORY_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_COMPONENT_MEMORY_POISONS 1
#endif
#endif
#if defined(SR_COMPONENT_MEMORY_POISONS)
#include <sanitizer/asan_interface.h>
#define SR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SR_POISON(p, n) ((void)(p), (void)(n))
#define SR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sr::ComponentMemory {
namespace {

constexpr std::size_t Granule = 16;  // cell sizes step by this, and cells are aligned to it
constexpr std::size_t LargestCell = 1024;
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t ClassCount = LargestCell / Granule;

struct FreeCell {
  FreeCell* next;
};

// The cells of one size: a free list, and the unused end of the newest block.
struct SizeClass {
  FreeCell* free = nullptr;
  unsigned char* fresh = nullptr;
  unsigned char* freshEnd = nullptr;
};

// Blocks start on a cache line, so cells of a line's size (the common small component) each
// fill exactly one.
constexpr std::align_val_t BlockAlignment{64};
struct BlockRelease {
  void operator()(unsigned char* block) const noexcept { ::operator delete(block, BlockAlignment); }
};

struct Pool {
  std::mutex mutex;
  SizeClass classes[ClassCount];
  std::vector<std::unique_ptr<unsigned char, BlockRelease>> blocks;
};

Pool& pool() {
  // Never destroyed: components of engines that outlive static destruction still free here.
  static Pool* const instance = new Pool;
  return *instance;
}

std::size_t classOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

}  // namespace

void* allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > LargestCell) return ::operator new(size);
  const std::size_t cellBytes = (classOf(size) + 1) * Granule;
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  SizeClass& c = p.classes[classOf(size)];
  if (FreeCell* cell = c.free) {
    SR_UNPOISON(cell, cellBytes);
    c.free = cell->next;
    return cell;
  }
  if (c.fresh == c.freshEnd) {
    std::unique_ptr<unsigned char, BlockRelease> block(static_cast<unsigned char*>(::operator new(BlockBytes, BlockAlignment)));
    p.blocks.push_back(std::move(block));
    c.fresh = p.blocks.back().get();
    c.freshEnd = c.fresh + BlockBytes / cellBytes * cellBytes;
    SR_POISON(c.fresh, BlockBytes);
  }
  void* cell = c.fresh;
  c.fresh += cellBytes;
  SR_UNPOISON(cell, cellBytes);
  return cell;
}

void release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > LargestCell) {
    ::operator delete(p);
    return;
  }
  const std::size_t cellBytes = (classOf(size) + 1) * Granule;
  Pool& pl = pool();
  std::lock_guard<std::mutex> lock(pl.mutex);
  SizeClass& c = pl.classes[classOf(size)];
  auto* cell = static_cast<FreeCell*>(p);
  cell->next = c.free;
  c.free = cell;
  SR_POISON(cell, cellBytes);
}

}  // namespace sr::ComponentMemory

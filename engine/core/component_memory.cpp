#include "engine/core/component_memory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/memory_poison.h"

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
    unpoisonMemory(cell, cellBytes);
    c.free = cell->next;
    return cell;
  }
  if (c.fresh == c.freshEnd) {
    std::unique_ptr<unsigned char, BlockRelease> block(static_cast<unsigned char*>(::operator new(BlockBytes, BlockAlignment)));
    p.blocks.push_back(std::move(block));
    c.fresh = p.blocks.back().get();
    c.freshEnd = c.fresh + BlockBytes / cellBytes * cellBytes;
    poisonMemory(c.fresh, BlockBytes);
  }
  void* cell = c.fresh;
  c.fresh += cellBytes;
  unpoisonMemory(cell, cellBytes);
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
  poisonMemory(cell, cellBytes);
}

}  // namespace sr::ComponentMemory

#pragma once
// ComponentMemory: where components live. Every component is allocated here (through
// Component's own operator new), in cells of its size rounded up to 16 bytes, cut from
// blocks of one size each. Components of one type made one after the other therefore lie
// one after the other, packed, instead of between the other allocations of the heap (their
// objects' child and component lists, names), and the per-frame walks over them, which go
// in creation order, read memory in order. A freed cell is reused by the next component of
// its size; the blocks are kept for the life of the process.
//
// Shared by every engine of the process, and locked, so that engines on different threads
// may make components. Sizes above the largest cell and over-aligned types go to the heap.
// Under the address sanitizer a free cell is poisoned, so a component used after its
// destruction is still caught.

#include <cstddef>

namespace sr::ComponentMemory {

void* allocate(std::size_t size);
// `size` is the one given to allocate.
void release(void* p, std::size_t size) noexcept;

}  // namespace sr::ComponentMemory

#pragma once
// ObjectArena: the memory of the world's objects, one cell per slot number, in blocks that
// never move. A block holds ObjectBlock::Cells objects' own 32 bytes one after the other,
// then the Standing parts of the same objects in the same order, then their Rest parts
// (object.h), and is aligned to its size, so an object reaches its parts from its address
// alone. Objects made one after the other lie one after the other: a mover's walk reads two
// movers a line, and the physics step, which also wants rotation, scale and activity, reads
// the Standing parts in order, 48 bytes each, and nothing of the Rest.
//
// The arena only holds memory: the world constructs an object in a claimed cell (the object
// builds its other parts), and the arena destroys it there when told. Under the address
// sanitizer a cell without an object is poisoned, all three parts, so a pointer kept past
// its object's destruction is still caught.

#include "engine/core/memory_poison.h"
#include "engine/core/object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace sr {

class ObjectArena {
 public:
  ObjectArena() = default;
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;
  // The owner destroys every object it constructed before the arena goes.
  ~ObjectArena() {
    for (auto& block : blocks_) unpoisonMemory(block.get(), ObjectBlock::Bytes);
  }

  // The memory of the cell of `slot`, which must hold no object, for the world to construct
  // one in.
  void* claim(std::uint32_t slot) {
    unsigned char* cell = cellOf(slot);
    unpoisonMemory(cell, sizeof(Object));
    unpoisonMemory(Object::standingCellOf(cell), sizeof(Object::Standing));
    unpoisonMemory(Object::restCellOf(cell), sizeof(Object::Rest));
    return cell;
  }

  // Destroys the object in the cell of `slot`; the cell is free again.
  void destroy(std::uint32_t slot) {
    unsigned char* cell = cellOf(slot);
    std::launder(reinterpret_cast<Object*>(cell))->~Object();
    poisonMemory(cell, sizeof(Object));
    poisonMemory(Object::standingCellOf(cell), sizeof(Object::Standing));
    poisonMemory(Object::restCellOf(cell), sizeof(Object::Rest));
  }

 private:
  static_assert(sizeof(Object) == 32, "an object is the 32 bytes a mover touches");
  static_assert(alignof(Object) > Object::MarkBits, "the marks live in the parent address's free low bits");
  static_assert((ObjectBlock::Bytes & (ObjectBlock::Bytes - 1)) == 0, "blocks are found by masking an address");
  static_assert(ObjectBlock::Cells * (sizeof(Object) + sizeof(Object::Standing) + sizeof(Object::Rest)) <=
                    ObjectBlock::Bytes,
                "a block holds its objects and the two parts of their rests");
  static_assert(ObjectBlock::Cells * sizeof(Object) % alignof(Object::Standing) == 0 &&
                    ObjectBlock::Cells * (sizeof(Object) + sizeof(Object::Standing)) % alignof(Object::Rest) == 0,
                "every part is aligned");

  struct BlockRelease {
    void operator()(unsigned char* block) const noexcept {
      ::operator delete(block, std::align_val_t{ObjectBlock::Bytes});
    }
  };

  unsigned char* cellOf(std::uint32_t slot) {
    const std::size_t block = slot / ObjectBlock::Cells;
    while (blocks_.size() <= block) {
      auto* bytes = static_cast<unsigned char*>(::operator new(ObjectBlock::Bytes, std::align_val_t{ObjectBlock::Bytes}));
      blocks_.emplace_back(bytes);
      poisonMemory(bytes, ObjectBlock::Bytes);
    }
    return blocks_[block].get() + (slot % ObjectBlock::Cells) * sizeof(Object);
  }

  std::vector<std::unique_ptr<unsigned char, BlockRelease>> blocks_;
};

}  // namespace sr

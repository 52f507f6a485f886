#pragma once
// SlotArena: memory by slot number, one cell per slot, in blocks that never move. The world
// keeps its objects' details here (the objects themselves are in object_arena.h), so the
// details of objects made one after the other lie one after the other too. A freed cell is
// reused by whatever next takes its slot.
//
// The arena only holds memory: the owner constructs a value in a claimed cell, and the
// arena destroys it there when told. Under the address sanitizer a cell without a value is
// poisoned, so a pointer kept past its value's destruction is still caught.

#include "engine/core/memory_poison.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace sr {

template <class T, std::size_t CellsPerBlock = 256>
class SlotArena {
 public:
  SlotArena() = default;
  SlotArena(const SlotArena&) = delete;
  SlotArena& operator=(const SlotArena&) = delete;
  // The owner destroys every object it constructed before the arena goes.
  ~SlotArena() {
    for (auto& block : blocks_) unpoisonMemory(block.get(), sizeof(Cell) * CellsPerBlock);
  }

  // The memory of the cell of `slot`, which must hold no T, for the owner to construct
  // one in (the owner may be the only one allowed to).
  void* claim(std::uint32_t slot) {
    Cell* cell = cellOf(slot);
    unpoisonMemory(cell, sizeof(Cell));
    return cell->bytes;
  }

  // Destroys the T in the cell of `slot`; the cell is free again.
  void destroy(std::uint32_t slot) {
    Cell* cell = cellOf(slot);
    std::launder(reinterpret_cast<T*>(cell->bytes))->~T();
    poisonMemory(cell, sizeof(Cell));
  }

 private:
  struct Cell {
    alignas(T) unsigned char bytes[sizeof(T)];
  };

  Cell* cellOf(std::uint32_t slot) {
    const std::size_t block = slot / CellsPerBlock;
    while (blocks_.size() <= block) {
      blocks_.push_back(std::make_unique<Cell[]>(CellsPerBlock));
      poisonMemory(blocks_.back().get(), sizeof(Cell) * CellsPerBlock);
    }
    return &blocks_[block][slot % CellsPerBlock];
  }

  std::vector<std::unique_ptr<Cell[]>> blocks_;
};

}  // namespace sr

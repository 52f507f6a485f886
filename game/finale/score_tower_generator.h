#pragma once
// ScoreTowerGenerator: the tower of numbered score blocks the kicked final enemy flies along.
// Before its first frame it builds 40 copies of `scoreBlock` along its local z, 8 m apart,
// labelled "X 1.0", "X 1.2" ... "X 8.8". Each block the enemy touches counts once
// (lastHittedBlockIndex + 1), takes the colour of that count from one of the two palettes
// (odd counts oddBoxColors, even counts evenBoxColors, stepping a key every ten counts) and
// pulses; once the enemy is 200 m or more along its parent's z, each counted touch moves the
// oldest block to the far end with the next label, grey again and untouched.
//
// The level's gems are multiplied by what the last block touched shows (X 1.0 for none): the
// tower hands that to the game manager when it is created. lastHittedBlockIndex, the number
// of blocks counted, starts at its scene value (0 by construction) and only grows.
//
// One per level scene, registered at creation when no live one is; reached with
// ScoreTowerGenerator::instance(engine).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/color_gradient.h"
#include "game/core/class_instance.h"

#include <deque>
#include <string>

namespace sr::game {

class ScoreTowerBlock;

class ScoreTowerGenerator : public Component {
 public:
  static constexpr const char* TypeName = "ScoreTowerGenerator";
  static void reflect(TypeBuilder<ScoreTowerGenerator>& t);

  // Blocks in the row, and the length of one along it.
  static constexpr int BlockCount = 40;
  static constexpr float blockZSize = 8.0f;
  // How far along its parent's z the enemy must be before blocks are recycled.
  static constexpr float RecycleFromZ = 200;

  // The registered tower of the loaded level, or nullptr.
  // The jolt of each counted block.
  static constexpr float BlockShakeMeters = 0.1f;
  static constexpr float BlockShakeSeconds = 0.15f;

  static ScoreTowerGenerator* instance(Engine& engine) { return classInstance<ScoreTowerGenerator>(engine); }

  // ---- scene values
  ObjectHandle scoreBlock;        // the block template: a ScoreTowerBlock, a renderer, a trigger
  ColorGradient evenBoxColors;    // palette of even counts (its keys only)
  ColorGradient oddBoxColors;     // palette of odd counts
  // Blocks touched by the kicked enemy, from the scene's starting value; only grows.
  int lastHittedBlockIndex = 0;

  // The label of block `index` of the row: "X " and 1 + 0.2 x index with one decimal.
  static std::string label(int index);
  // The colour for a count: odd counts from oddBoxColors, even from evenBoxColors, key
  // (count / 10) mod the key count. White for a palette without keys.
  Color getColor(int blockIndex) const;
  // The multiplier step the level is paid: the label index of the last block touched, 0
  // when none was (X 1.0).
  int paidStep() const { return lastTouchedLabel_ < 0 ? 0 : lastTouchedLabel_; }

  // A counted touch of `block`: the count, its colour, the pulse, the recycling.
  void blockTouched(ScoreTowerBlock& block);
  // Moves the oldest block to the far end once the enemy is far enough.
  void circulateQueue();

  // The blocks of the row, oldest first.
  const std::deque<ObjectHandle>& blocks() const { return scoreBlocksQ_; }

  void onCreate() override;
  void onStart() override;

 private:
  void initTower();
  void place(Object& block);

  std::deque<ObjectHandle> scoreBlocksQ_;
  float zPosition_ = 0;
  int lastBlockIndex_ = 0;
  int lastTouchedLabel_ = -1;
};

}  // namespace sr::game

#include "game/finale/score_tower_generator.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/finale/final_enemy.h"
#include "game/finale/score_tower_block.h"
#include "game/ui/ui_manager.h"

#include <cstdio>

namespace sr::game {

namespace {
// A recycled block starts grey again.
constexpr Color RecycledGrey{0.8396226f, 0.8396226f, 0.8396226f, 1};
}  // namespace

void ScoreTowerGenerator::reflect(TypeBuilder<ScoreTowerGenerator>& t) {
  t.field("scoreBlock", &ScoreTowerGenerator::scoreBlock)
      .field("evenBoxColors", &ScoreTowerGenerator::evenBoxColors)
      .field("oddBoxColors", &ScoreTowerGenerator::oddBoxColors)
      .field("lastHittedBlockIndex", &ScoreTowerGenerator::lastHittedBlockIndex)
      .operation("CirculateQueue", &ScoreTowerGenerator::circulateQueue);
}

std::string ScoreTowerGenerator::label(int index) {
  char text[32];
  std::snprintf(text, sizeof text, "X %.1f", static_cast<double>(1.0f + 0.2f * static_cast<float>(index)));
  return text;
}

void ScoreTowerGenerator::onCreate() {
  if (!registerClassInstance(*this)) return;
  // The game manager (created first) multiplies the level's gems by 1 + 0.2 x this step. It is
  // what the last block touched shows, not the count of touches, which runs one step ahead of
  // the labels. A handle, so a tower destroyed before the level's end counts as none.
  if (GameManager* manager = GameManager::instance(engine()))
    manager->setScoreBlockCount([tower = ComponentHandle<ScoreTowerGenerator>(this)] {
      const ScoreTowerGenerator* t = tower.get();
      return t ? t->paidStep() : 0;
    });
}

void ScoreTowerGenerator::onStart() { initTower(); }

void ScoreTowerGenerator::initTower() {
  const Object* original = scoreBlock.get();
  if (!original) {
    engine().log().infoOnce("ScoreTowerGenerator/no-block",
                            "ScoreTowerGenerator: no scoreBlock template; the tower has no blocks");
    return;
  }
  lastBlockIndex_ = 0;
  while (lastBlockIndex_ < BlockCount) {
    Object& block = engine().instantiate(*original, &object(), false);
    place(block);
    scoreBlocksQ_.push_back(block.handle());
  }
}

void ScoreTowerGenerator::place(Object& block) {
  block.setLocalPosition({0, 0, zPosition_});
  if (ScoreTowerBlock* b = block.get<ScoreTowerBlock>()) {
    b->labelIndex = lastBlockIndex_;
    if (WorldText* text = b->label.get()) text->text = label(lastBlockIndex_);
  }
  zPosition_ += blockZSize;
  lastBlockIndex_ += 1;
}

Color ScoreTowerGenerator::getColor(int blockIndex) const {
  const ColorGradient& palette = blockIndex % 2 != 0 ? oddBoxColors : evenBoxColors;
  const int keys = palette.keyCount();
  if (keys == 0) return Color::white();
  int key = (blockIndex / 10) % keys;
  if (key < 0) key += keys;  // a negative scene count still picks a key
  return palette.keyColor(key);
}

void ScoreTowerGenerator::blockTouched(ScoreTowerBlock& block) {
  lastHittedBlockIndex += 1;
  lastTouchedLabel_ = block.labelIndex;
  block.setColor(getColor(lastHittedBlockIndex));
  block.startRoutine(block.twoWayAnimation(block.object().handle()));
  // Each block the enemy crashes through lands with a thud.
  if (UIManager* hud = UIManager::instance(engine())) hud->shakeCamera(BlockShakeMeters, BlockShakeSeconds);
  engine().log().trace("score tower: block " + label(block.labelIndex) + " counted, " +
                       std::to_string(lastHittedBlockIndex) + " blocks");
  circulateQueue();
}

void ScoreTowerGenerator::circulateQueue() {
  const FinalEnemy* boss = FinalEnemy::instance(engine());
  if (!boss || boss->object().localPosition().z < RecycleFromZ || scoreBlocksQ_.empty()) return;
  ObjectHandle oldest = scoreBlocksQ_.front();
  scoreBlocksQ_.pop_front();
  Object* block = oldest.get();
  if (!block) return;
  place(*block);
  if (ScoreTowerBlock* b = block->get<ScoreTowerBlock>()) {
    b->setColor(RecycledGrey);
    b->hitted = false;
  }
  scoreBlocksQ_.push_back(oldest);
}

}  // namespace sr::game

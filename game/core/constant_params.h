#pragma once
// ConstantParams: the named constants the game's components share (tags compared by trigger
// handlers, animation names, the delays of the flying gem icons). Compile-time only.

namespace sr::game {

struct ConstantParams {
  static constexpr int ScoreLevelWealth = 5;
  static constexpr const char* CollectableTag = "Dough";
  static constexpr const char* PlayerTag = "Player";
  static constexpr const char* PlayerCloneTag = "PlayerClone";
  static constexpr const char* NinjaTag = "Ninja";
  static constexpr const char* FinalEnemyTag = "FinalEnemy";
  static constexpr const char* ScaleShrinkAnim = "ScaleShrink";
  static constexpr const char* ScaleShrinkFastAnim = "ScaleShrinkFast";
  static constexpr float IncomeEffectMinDelay = 0.1f;
  static constexpr float IncomeEffectMaxDelay = 0.4f;
};

}  // namespace sr::game

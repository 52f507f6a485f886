#pragma once
// FinalEnemyPanel: the tap panel of the final fight, with the two health bars and the force
// gauge. The gauge is the fill amount of forceProgress itself (kept within 0..1 by the
// image): every tap adds 0.2 and throws a punch of the character, and while isAttacking it
// drains by 0.5 per second of game time (full to empty in 2 s). The fifth landed punch of the
// character clears isAttacking, so the gauge keeps its value for the kick; taps still add
// to it until the panel hides.
//
// One per level scene, registered at creation when no live one is. Hidden when the level
// starts; the fight shows it, and its first showing sets it up: both healths back to 1.
// The scene binds its tap button to OnTap.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "game/core/class_instance.h"

namespace sr::game {

class FinalEnemyPanel : public Component {
 public:
  static constexpr const char* TypeName = "FinalEnemyPanel";
  static void reflect(TypeBuilder<FinalEnemyPanel>& t);

  // What one tap adds to the gauge, and what it loses per second while draining.
  static constexpr float TapForce = 0.2f;
  static constexpr float DrainPerSecond = 0.5f;

  // The registered panel of the loaded level, or nullptr.
  static FinalEnemyPanel* instance(Engine& engine) { return classInstance<FinalEnemyPanel>(engine); }

  // ---- scene values
  ComponentHandle<Image> playerProgress;  // the character's final-fight health
  ComponentHandle<Image> enemyProgress;   // the boss's health
  ComponentHandle<Image> forceProgress;   // its fill amount is the force gauge

  bool isAttacking = false;  // the gauge drains

  // The gauge, 0..1 (0 without its image).
  float gauge() const;
  void setGauge(float value);

  // A tap: +0.2 on the gauge and a punch of the character.
  void onTap();

  void onCreate() override;
  void onStart() override;
  void update() override;
};

}  // namespace sr::game

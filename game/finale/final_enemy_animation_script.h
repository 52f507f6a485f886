#pragma once
// FinalEnemyAnimationScript: on the boss model, beside its animator; takes the two events of
// the boss's punch clips. Each creates the fight's hit effect at that hand and lands the
// punch on the character (FinalEnemy::attackToPlayer).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class FinalEnemyAnimationScript : public Component {
 public:
  static constexpr const char* TypeName = "FinalEnemyAnimationScript";
  static void reflect(TypeBuilder<FinalEnemyAnimationScript>& t) {
    t.operation("PunchLeft", &FinalEnemyAnimationScript::punchLeft)
        .operation("PunchRight", &FinalEnemyAnimationScript::punchRight);
  }

  void punchLeft() { punch(true); }
  void punchRight() { punch(false); }

 private:
  void punch(bool leftHand);
};

}  // namespace sr::game

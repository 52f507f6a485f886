#include "game/combat/time_scaler.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"

namespace sr::game {

void TimeScaler::reflect(TypeBuilder<TimeScaler>& t) {
  t.field("endScale", &TimeScaler::endScale)
      .operation("ScaleDown", &TimeScaler::scaleDown)
      .operation("ScaleUp", &TimeScaler::scaleUp);
}

void TimeScaler::onCreate() { registerClassInstance(*this); }

void TimeScaler::scaleDown() { apply(true); }

void TimeScaler::scaleUp() { apply(false); }

void TimeScaler::apply(bool slow) {
  slowMotionOn_ = slow;
  slowMotionSwitched.raise();  // the player first: its animation, the runner, its clones
  const AttackManager* attack = AttackManager::instance(engine());
  Object* group = attack ? attack->enemiesParent.get() : nullptr;
  if (!group) return;  // no encounter yet, or its group is gone: only the player is slowed
  for (int i = 0; i < group->childCount(); ++i) {
    Object& member = *group->child(i);
    if (Enemy* enemy = member.get<Enemy>()) enemy->slowMotion(slow, endScale);
    else engine().log().infoOnce("TimeScaler/no-enemy/" + member.path(),
                                 "TimeScaler: " + member.path() + " in the enemy group carries no Enemy; it keeps its pace");
  }
}

}  // namespace sr::game

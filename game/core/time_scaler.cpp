/*
 * Switches slow motion for the player and the enemy group together. Both operations run through
 * apply, which looks up the player and the group anew on each call, so nothing is held between
 * calls.
 */
#include "game/core/time_scaler.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"
#include "game/player/player.h"

namespace sr::game {

void TimeScaler::reflect(TypeBuilder<TimeScaler>& t) {
  t.field("endScale", &TimeScaler::endScale)
      .operation("ScaleDown", &TimeScaler::scaleDown)
      .operation("ScaleUp", &TimeScaler::scaleUp);
}

TimeScaler* TimeScaler::instance(Engine& engine) { return engine.instances().get<TimeScaler>(); }

void TimeScaler::onCreate() { engine().instances().registerIfVacant(*this); }

void TimeScaler::scaleDown() { apply(true); }

void TimeScaler::scaleUp() { apply(false); }

void TimeScaler::apply(bool slow) {
  // The player comes first because the missing-group return below would otherwise skip it.
  if (Player* player = Player::instance(engine())) player->slowMotion(slow, endScale);
  const AttackManager* attack = AttackManager::instance(engine());
  Object* group = attack ? attack->enemiesParent.get() : nullptr;
  if (!group) return;  // no encounter yet, or its group is gone: only the player is slowed
  // Only direct children are visited; an Enemy deeper in the hierarchy is not reached. The path in
  // the log key keeps repeated calls from logging the same member again.
  for (int i = 0; i < group->childCount(); ++i) {
    Object& member = *group->child(i);
    if (Enemy* enemy = member.get<Enemy>()) enemy->slowMotion(slow, endScale);
    else engine().log().infoOnce("TimeScaler/no-enemy/" + member.path(),
                                 "TimeScaler: " + member.path() + " in the enemy group carries no Enemy; it keeps its pace");
  }
}

}  // namespace sr::game

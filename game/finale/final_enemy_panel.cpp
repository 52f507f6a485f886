/*
 * Keeps the force gauge in an image's fill, raised by taps and drained each frame, and refills
 * both healths when first started. The setters it calls find this panel through its registration,
 * so onCreate must precede onStart.
 */
#include "game/finale/final_enemy_panel.h"

#include "engine/runtime/engine.h"
#include "game/finale/final_enemy.h"
#include "game/player/player.h"

namespace sr::game {

void FinalEnemyPanel::reflect(TypeBuilder<FinalEnemyPanel>& t) {
  t.field("playerProgress", &FinalEnemyPanel::playerProgress)
      .field("enemyProgress", &FinalEnemyPanel::enemyProgress)
      .field("forceProgress", &FinalEnemyPanel::forceProgress)
      .field("isAttacking", &FinalEnemyPanel::isAttacking)
      .operation("OnTap", &FinalEnemyPanel::onTap);
}

void FinalEnemyPanel::onCreate() { registerClassInstance(*this); }

void FinalEnemyPanel::onStart() {
  isAttacking = true;
  if (FinalEnemy* boss = FinalEnemy::instance(engine())) boss->setHealth(1);
  if (Player* player = Player::instance(engine())) setPlayerFinalHealth(engine(), *player, 1);
}

void FinalEnemyPanel::update() {
  // Draining 0.5 per second against 0.2 per tap, 2.5 taps per second hold the gauge level.
  if (isAttacking) setGauge(gauge() - DrainPerSecond * engine().clock().deltaTime());
}

float FinalEnemyPanel::gauge() const {
  // Without the image, taps add nothing to the gauge but still throw punches.
  const Image* image = forceProgress.get();
  return image ? image->fillAmount() : 0.0f;
}

void FinalEnemyPanel::setGauge(float value) {
  if (Image* image = forceProgress.get()) image->setFillAmount(value);
}

void FinalEnemyPanel::onTap() {
  setGauge(gauge() + TapForce);
  if (Player* player = Player::instance(engine())) player->punchAnimation();
}

}  // namespace sr::game

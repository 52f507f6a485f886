#include "game/combat/attack_manager.h"

#include "engine/runtime/engine.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/core/kick_economy.h"

namespace sr::game {

void AttackManager::reflect(TypeBuilder<AttackManager>& t) {
  t.field("hintButton", &AttackManager::hintButton)
      .field("tenvarAttackButtons", &AttackManager::tenvarAttackButtons)
      .field("brakkaAttackButtons", &AttackManager::brakkaAttackButtons)
      .field("isAttacking", &AttackManager::isAttacking)
      .field("inSlowMotion", &AttackManager::inSlowMotion)
      .operation("ExitSlowMotion", &AttackManager::exitSlowMotion)
      .operation("ActiveAttackButtons", &AttackManager::activeAttackButtons);
}

void AttackManager::onCreate() {
  registerClassInstance(*this);
  activeAttackButtons(false);
  if (Button* button = hintButton.get()) hintButtonImage = button->object().get<Image>();
}

void AttackManager::activeAttackButtons(bool active) {
  if (Button* button = hintButton.get()) button->object().setActive(active);
  const GameManager* manager = GameManager::instance(engine());
  const bool tenvar = !manager || manager->gameName == GameName::Tenvar;
  if (Object* buttons = (tenvar ? tenvarAttackButtons : brakkaAttackButtons).get()) buttons->setActive(active);
}

void AttackManager::exitSlowMotion() {
  inSlowMotion = false;
  if (Image* timer = hintButtonImage.get()) timer->setFillAmount(1);
  activeAttackButtons(false);
  if (TimeScaler* scaler = TimeScaler::instance(engine())) scaler->scaleUp();
}

std::int32_t AttackManager::kickLevel() const { return KickEconomy::kickLevel(engine().store()); }

void AttackManager::setKickLevel(std::int32_t level) { KickEconomy::setKickLevel(engine().store(), level); }

std::int32_t AttackManager::kickUpgradeCost() const { return KickEconomy::upgradeCost(engine().store()); }

float AttackManager::finalEnemyForce() const { return KickEconomy::finalEnemyForce(engine().store()); }

}  // namespace sr::game

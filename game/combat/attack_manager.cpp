#include "game/combat/attack_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/core/store_keys.h"
#include "game/core/stored_int.h"
#include "game/core/time_scaler.h"

#include <algorithm>

namespace sr::game {

AttackManager* AttackManager::instance(Engine& engine) { return engine.instances().get<AttackManager>(); }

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
  engine().instances().registerIfVacant(*this);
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

std::int32_t AttackManager::kickLevel() const {
  // Kick levels start at 1: a stored 0 or less would make levels free or pay for them.
  return std::max<std::int32_t>(1, engine().store().getInt(StoreKeys::KickLevel, StoreKeys::KickLevelDefault));
}

void AttackManager::setKickLevel(std::int32_t level) { engine().store().setInt(StoreKeys::KickLevel, level); }

std::int32_t AttackManager::kickUpgradeCost() const {
  return saturatedInt(static_cast<std::int64_t>(KickPricePerLevel) * kickLevel());
}

float AttackManager::finalEnemyForce() const {
  // An integer product, then a float: 10, 20, 30 ... (64 bits, as the level comes from the store).
  return static_cast<float>(static_cast<std::int64_t>(BaseForce) * kickLevel());
}

}  // namespace sr::game

/*
 * Runs the HUD: it switches panels, writes the gem, kick and level figures, and starts the hit,
 * flash and gem effects. onCreate registers the HUD and subscribes to the game manager's gem and
 * kick events, whose callbacks rewrite the labels; onDestroy ends those subscriptions through the
 * same stored handle. onStart fills the kick button and the level number once. Object references
 * are looked up at the moment of use, and an unset one skips just the work that needs it.
 */
#include "game/ui/ui_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/core/kick_economy.h"

#include <string>

namespace sr::game {

void UIManager::reflect(TypeBuilder<UIManager>& t) {
  t.field("failedPanel", &UIManager::failedPanel)
      .field("endLevelPanel", &UIManager::endLevelPanel)
      .field("finalEnemyPanel", &UIManager::finalEnemyPanel)
      .field("gemText", &UIManager::gemText)
      .field("kickButtonLevelText", &UIManager::kickButtonLevelText)
      .field("kickButtonUpgradeCost", &UIManager::kickButtonUpgradeCost)
      .field("levelNumber", &UIManager::levelNumber)
      .field("fightVFX", &UIManager::fightVFX)
      .field("cameraShake", &UIManager::cameraShake)
      .field("screenFlash", &UIManager::screenFlash)
      .field("healtGradient", &UIManager::healtGradient)
      .field("tenvarHand1", &UIManager::tenvarHand1)
      .field("tenvarHand2", &UIManager::tenvarHand2)
      .field("tenvarHand3", &UIManager::tenvarHand3)
      .field("brakkaHand1", &UIManager::brakkaHand1)
      .field("brakkaHand2", &UIManager::brakkaHand2)
      .field("brakkaHand3", &UIManager::brakkaHand3)
      .field("unknownHand", &UIManager::unknownHand)
      .field("collectGemVFX", &UIManager::collectGemVFX)
      .field("gemBox", &UIManager::gemBox)
      .field("gemIcon", &UIManager::gemIcon)
      .operation("UpdateUpgradeKickButtonUI", &UIManager::updateUpgradeKickButtonUI)
      .operation("ShowFailedPanel", &UIManager::showFailedPanel)
      .operation("FinalEnemyUI", &UIManager::finalEnemyUI)
      .operation("HideFinalEnemyPanel", &UIManager::hideFinalEnemyPanel)
      .operation("ShowEndLevelPanel", &UIManager::showEndLevelPanel);
}

// Numbers outside 1 to 3 give unknownHand in both themes; (true, 2) gives tenvarHand2 and (false,
// 2) brakkaHand2. The result refers to the HUD's own field, so it is valid only while the HUD
// lives.
const std::string& UIManager::handSprite(bool tenvar, int number) const {
  switch (number) {
    case 1: return tenvar ? tenvarHand1 : brakkaHand1;
    case 2: return tenvar ? tenvarHand2 : brakkaHand2;
    case 3: return tenvar ? tenvarHand3 : brakkaHand3;
    default: return unknownHand;
  }
}

void UIManager::onCreate() {
  const bool registered = registerClassInstance(*this);
  // Done before the early return, so a HUD that failed to register, or has no manager, still
  // starts with its failed panel hidden.
  if (Object* panel = failedPanel.get()) panel->setActive(false);
  // The game manager is created first; only the registered HUD shows its figures.
  GameManager* manager = GameManager::instance(engine());
  if (!registered || !manager) return;
  subscribedTo_ = manager;
  // onStart does not fill the gem label; this callback does, whenever the manager signals a
  // change. It reads the manager through the handle rather than a captured pointer.
  gemSubscription_ = manager->gemAmountChanged.subscribe([this] {
    if (const GameManager* m = subscribedTo_.get()) showGemAmount(m->gemAmount());
  });
  kickSubscription_ = manager->kickLevelChanged.subscribe([this] { updateUpgradeKickButtonUI(); });
}

// Both callbacks capture this HUD, so they must be removed before it goes. The handle is empty
// when onCreate never subscribed, and then there is nothing to undo.
void UIManager::onDestroy() {
  if (GameManager* manager = subscribedTo_.get()) {
    manager->gemAmountChanged.unsubscribe(gemSubscription_);
    manager->kickLevelChanged.unsubscribe(kickSubscription_);
  }
  subscribedTo_.reset();
}

void UIManager::onStart() {
  updateUpgradeKickButtonUI();
  // The game manager's creation, which reads the level number, has run by now.
  if (const GameManager* manager = GameManager::instance(engine()))
    if (Text* label = levelNumber.get()) label->text = "Level " + std::to_string(manager->currentLevel());
}

void UIManager::updateUpgradeKickButtonUI() {
  // Both figures come straight from the store, not from the game manager, so onStart can fill them
  // even when no manager exists.
  const PreferenceStore& store = engine().store();
  if (Text* label = kickButtonLevelText.get()) label->text = "Lvl " + std::to_string(KickEconomy::kickLevel(store));
  if (Text* label = kickButtonUpgradeCost.get()) label->text = std::to_string(KickEconomy::upgradeCost(store));
}

void UIManager::showGemAmount(int gems) {
  if (Text* label = gemText.get()) label->text = std::to_string(gems);
}

void UIManager::showFailedPanel() {
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(false);
  if (Object* panel = failedPanel.get()) panel->setActive(true);
}

void UIManager::finalEnemyUI() {
  engine().log().trace("hud: the tap panel shows");
  if (Object* box = gemBox.get()) box->setActive(false);
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(true);
}

// Undoes finalEnemyUI: the gem box returns and the tap panel goes.
void UIManager::hideFinalEnemyPanel() {
  if (Object* box = gemBox.get()) box->setActive(true);
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(false);
}

// Leaves the gem box as it is. After finalEnemyUI, hideFinalEnemyPanel is the call that brings the
// box back.
void UIManager::showEndLevelPanel() {
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(false);
  if (Object* panel = endLevelPanel.get()) panel->setActive(true);
}

void UIManager::createFightVFX(Vec3 position) {
  if (const Object* effect = fightVFX.get()) engine().instantiate(*effect, position, Quat::identity());
  // Outside the check above, so a hit shakes the camera even when no effect object is set.
  shakeCamera(HitShakeMeters, HitShakeSeconds);
}

void UIManager::shakeCamera(float meters, float seconds) {
  if (CameraShake* shake = cameraShake.get()) shake->shake(meters, seconds);
}

void UIManager::flashScreen(Color color, float seconds) {
  if (ScreenFlash* flash = screenFlash.get()) flash->flash(color, seconds);
}

// ---- the gem pickup's effects

void UIManager::createCollectGemVFX(Object& character) {
  if (const Object* effect = collectGemVFX.get()) engine().instantiate(*effect, &character);
}

void UIManager::incomeEffect(Vec2 startPosition, const ObjectHandle& iconTemplate, int count) {
  const Object* icon = iconTemplate.get();
  const GameManager* manager = GameManager::instance(engine());
  Object* canvas = manager ? manager->gameCanvas.get() : nullptr;
  // The icon, the canvas and the gem box are all needed: what to copy, where to put it and where
  // it flies. With one missing, no icon is made at all.
  if (!icon || !canvas || !gemBox.get()) return;
  // The scatter radius grows with the count, so a larger payout spreads over a wider circle
  // instead of piling up: 15 icons get three times the radius of 5.
  const float scatter = static_cast<float>(count) * IncomeScatterPerIcon;
  float delay = IncomeFirstDelaySeconds;
  for (int i = 0; i < count; ++i) {
    const Vec2 offset = engine().random().insideUnitCircle() * scatter;
    Object& copy = engine().instantiate(*icon, canvas);
    // Placed only after it is under the canvas, at the start point plus its own random offset.
    copy.setPosition({startPosition.x + offset.x, startPosition.y + offset.y, 0});
    // The target is read as each tween is created, so an icon heads for where the gem box is now,
    // even if the box moves during the delay.
    engine().tweens().move(copy, gemBox.get()->position(), IncomeFlightSeconds).setDelay(delay);
    // Icon i leaves i spacings after the first, so they fly as a stream: with 15 icons the last
    // one starts 14 spacings after the first.
    delay += IncomeSpacingSeconds;
  }
}

}  // namespace sr::game

#include "game/core/game_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/kick_economy.h"
#include "game/core/launch_theme.h"
#include "game/core/loader.h"
#include "game/core/store_keys.h"
#include "game/core/stored_int.h"

#include <cmath>
#include <limits>

namespace sr::game {

void GameManager::reflect(TypeBuilder<GameManager>& t) {
  t.field("gameCanvas", &GameManager::gameCanvas)
      .field("maxHealth", &GameManager::maxHealth)
      .field("enemyKillVFX", &GameManager::enemyKillVFX)
      .field("startGamePanel", &GameManager::startGamePanel)
      .field("kickUpgradeButton", &GameManager::kickUpgradeButton)
      .field("gameName", &GameManager::gameName)
      .field("playerKilled", &GameManager::playerKilled)
      .field("currentLevelGainedGem", &GameManager::currentLevelGainedGem)
      .operation("OnStartGamePanelClicked", &GameManager::onStartGamePanelClicked)
      .operation("Replay", &GameManager::replay)
      .operation("NextLevel", &GameManager::nextLevel)
      .operation("OnUpgradeKickButtonClicked", &GameManager::onUpgradeKickButtonClicked)
      .operation("SaveGemAmount", &GameManager::saveGemAmount)
      .operation("CalculateEndLevelGem", &GameManager::calculateEndLevelGem);
}

void GameManager::onCreate() {
  registerClassInstance(*this);
  if (const LaunchTheme* launch = LaunchTheme::instance(engine())) gameName = launch->theme;
  currentLevelGainedGem = 0;
  // Written back at once, so the key exists from the first level on.
  setCurrentLevel(engine().store().getInt(StoreKeys::CurrentLevelNumber, StoreKeys::CurrentLevelNumberDefault));
  // One finger plays: a second touch never shows up as a touch of its own.
  engine().pointer().setMultiTouchEnabled(false);
}

void GameManager::onStart() {
  setGemAmount(engine().store().getInt(StoreKeys::GemAmount, StoreKeys::GemAmountDefault));
}

void GameManager::setGemAmount(int gems) {
  gemAmount_ = gems;
  gemAmountChanged.raise();
}

void GameManager::setGameStarted(bool started) {
  gameStarted_ = started;
  if (gameStartEvent.hasSubscribers()) gameStartEvent.raise();
}

void GameManager::setCurrentLevel(int level) {
  currentLevel_ = level;
  engine().store().setInt(StoreKeys::CurrentLevelNumber, level);
}

void GameManager::advanceLevel(const PreferenceStore::Entries& alsoStored) {
  currentLevel_ = addSaturated(currentLevel_, 1);
  PreferenceStore::Entries values = alsoStored;
  values.emplace_back(StoreKeys::CurrentLevelNumber, currentLevel_);
  engine().store().setInts(values);
}

int GameManager::incomeGem() const {
  const int blocksTouched = scoreBlockCount_ ? scoreBlockCount_() : 0;
  // 32-bit float throughout, as the multiplier was tuned: (1 + 0.2 H) G.
  const float multiplier = 1.0f + static_cast<float>(blocksTouched) * 0.2f;
  const float income = multiplier * static_cast<float>(currentLevelGainedGem);
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const float rounded = std::nearbyint(income);
  // A cast of an out-of-range float is undefined; no real level comes near, but a scene value
  // could.
  if (!(rounded > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (!(rounded < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

void GameManager::onStartGamePanelClicked() {
  setGameStarted(true);
  if (Object* panel = startGamePanel.get()) engine().world().destroy(*panel);
  if (Object* button = kickUpgradeButton.get()) button->setActive(false);
}

void GameManager::replay() {
  if (Loader* loader = Loader::instance(engine())) {
    loader->reloadScene();
    return;
  }
  engine().log().infoOnce("GameManager/no-loader",
                          "GameManager: no Loader is running (it lives in the boot scene, index 0); "
                          "Replay and NextLevel do nothing");
}

void GameManager::nextLevel() {
  if (Loader* loader = Loader::instance(engine())) {
    loader->loadNextScene();
    return;
  }
  replay();  // logs the missing loader once
}

void GameManager::onUpgradeKickButtonClicked() {
  PreferenceStore& store = engine().store();
  const std::int32_t cost = KickEconomy::upgradeCost(store);
  if (gemAmount_ < cost) return;  // too few gems: ignored silently
  const std::int32_t bank = addSaturated(gemAmount_, -static_cast<std::int64_t>(cost));
  const std::int32_t level = addSaturated(KickEconomy::kickLevel(store), 1);
  // Paid and raised in one write: a game killed between two writes kept the payment and lost
  // the level.
  store.setInts({{StoreKeys::GemAmount, bank}, {StoreKeys::KickLevel, level}});
  setGemAmount(bank);
  kickLevelChanged.raise();
}

void GameManager::setScoreBlockCount(std::function<int()> count) { scoreBlockCount_ = std::move(count); }

void GameManager::saveGemAmount() { engine().store().setInt(StoreKeys::GemAmount, gemAmount_); }

void GameManager::calculateEndLevelGem() {
  const int bank = gemAmount_;
  const int income = incomeGem();
  const int raw = currentLevelGainedGem;
  // Every gem of the level is already in the bank one by one; swap the raw count for the
  // multiplied one.
  setGemAmount(addSaturated(bank, static_cast<std::int64_t>(income) - raw));
  engine().store().setInt(StoreKeys::GemAmount, gemAmount_);
}

}  // namespace sr::game

/*
 * Pays out a won level and then reveals the rest of the panel in timed steps. onEnable hides the
 * button, onStart does the counting and banking in one go, and initPanel carries the waits, so the
 * gems are already banked before the first icon flies.
 */
#include "game/ui/end_level_panel.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_manager.h"

#include <string>

namespace sr::game {

void EndLevelPanel::onEnable() {
  if (Object* button = nextLevelButton.get()) button->setActive(false);
}

void EndLevelPanel::onStart() {
  if (GameManager* manager = GameManager::instance(engine())) {
    // Taken before calculateEndLevelGem runs, so the counter and the trace show the figure as it
    // stood before banking.
    const int income = manager->incomeGem();
    if (Text* counter = gemText.get()) counter->text = std::to_string(income);
    engine().log().trace("end panel: " + std::to_string(manager->currentLevelGainedGem) + " gems of the level pay " +
                         std::to_string(income));
    // One key ("GAmount") holds the bank, so its single write is already all-or-nothing.
    manager->calculateEndLevelGem();
  }
  // The banking: a warm flash as the multiplied gems are paid.
  if (UIManager* hud = UIManager::instance(engine())) hud->flashScreen(BankFlashColor, BankFlashSeconds);
  startRoutine(initPanel());
}

Routine EndLevelPanel::initPanel() {
  co_await seconds(RevealStepSeconds);
  // Without a HUD only the icons are left out; both waits still run, so the button appears after 2
  // s either way.
  if (UIManager* hud = UIManager::instance(engine())) {
    Vec2 start{0, 0};
    if (const Text* counter = gemText.get()) {
      const Vec3 p = counter->object().position();
      start = {p.x, p.y};
    }
    hud->incomeEffect(start, hud->gemIcon, FlyingIcons);
    engine().log().trace("end panel: " + std::to_string(FlyingIcons) + " gem icons fly to the gem box");
  }
  co_await seconds(RevealStepSeconds);
  if (Object* button = nextLevelButton.get()) button->setActive(true);
}

}  // namespace sr::game

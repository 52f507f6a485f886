#include "game/ui/ui_manager.h"

#include "engine/core/engine.h"

namespace sr::game {

void UIManager::reflect(TypeBuilder<UIManager>& t) {
  t.field("failedPanel", &UIManager::failedPanel)
      .field("endLevelPanel", &UIManager::endLevelPanel)
      .field("finalEnemyPanel", &UIManager::finalEnemyPanel)
      .operation("ShowFailedPanel", &UIManager::showFailedPanel)
      .operation("ShowEndLevelPanel", &UIManager::showEndLevelPanel);
}

UIManager* UIManager::instance(Engine& engine) { return engine.instances().get<UIManager>(); }

void UIManager::onCreate() {
  engine().instances().registerIfVacant(*this);
  if (Object* panel = failedPanel.get()) panel->setActive(false);
}

void UIManager::showFailedPanel() {
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(false);
  if (Object* panel = failedPanel.get()) panel->setActive(true);
}

void UIManager::showEndLevelPanel() {
  if (Object* panel = finalEnemyPanel.get()) panel->setActive(false);
  if (Object* panel = endLevelPanel.get()) panel->setActive(true);
}

}  // namespace sr::game

#pragma once
// UIManager: the heads-up display of a level: the gem counter, the level label, the
// kick-upgrade button's labels, and the failed, final-fight and end-level panels. The game
// manager writes the gem text through it and asks it to refresh the kick labels after a
// purchase; the player and the final fight swap its panels.
//
// One per level scene, registered at creation when no live one is; reached with
// UIManager::instance(engine). At creation it hides the failed panel; before its first frame
// it writes the kick labels and "Level N" (the game manager, created first, has read N).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class UIManager : public Component {
 public:
  static constexpr const char* TypeName = "UIManager";
  static void reflect(TypeBuilder<UIManager>& t);

  // The registered HUD of the loaded level, or nullptr.
  static UIManager* instance(Engine& engine);

  // ---- scene values
  ObjectHandle failedPanel;      // shown after the player's death; hidden at creation
  ObjectHandle endLevelPanel;    // the end-level panel; the scene starts it hidden
  ObjectHandle finalEnemyPanel;  // the tap panel of the final fight

  // Hides the final-fight panel and shows the failed panel (2 s after the player's death).
  void showFailedPanel();
  // Hides the final-fight panel and shows the end-level panel (after the final flight).
  void showEndLevelPanel();

  void onCreate() override;
};

}  // namespace sr::game

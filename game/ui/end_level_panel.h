#pragma once
// EndLevelPanel: the panel of a won level. The first time it shows it writes the level's
// multiplied gems (the game manager's incomeGem) in its counter, banks them and stores the
// bank; 1 s later fifteen gem icons fly from its counter to the HUD's gem box, and 1 s after
// that the next-level button shows. The button is hidden every time the panel shows, so it
// appears only at the end of the reveal.
//
//   {"name": "EndLevelPanel", "active": false, "components": [
//     {"type": "EndLevelPanel", "gemText": "Canvas/EndLevelPanel/GemText",
//      "nextLevelButton": "Canvas/EndLevelPanel/NextLevelButton"}], ...}

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace sr::game {

class EndLevelPanel : public Component {
 public:
  static constexpr const char* TypeName = "EndLevelPanel";
  static void reflect(TypeBuilder<EndLevelPanel>& t) {
    t.field("gemText", &EndLevelPanel::gemText).field("nextLevelButton", &EndLevelPanel::nextLevelButton);
  }

  static constexpr int FlyingIcons = 15;
  static constexpr float RevealStepSeconds = 1;
  // The flash the panel opens with, as the gems are banked.
  static constexpr Color BankFlashColor{1, 0.85f, 0.3f, 0.55f};
  static constexpr float BankFlashSeconds = 0.5f;

  ComponentHandle<Text> gemText;  // the panel's gem counter
  ObjectHandle nextLevelButton;   // shown at the end of the reveal

  void onEnable() override;
  void onStart() override;

 private:
  Routine initPanel();
};

}  // namespace sr::game

/*
 * Turns a key's action into a press of an on-screen button found by its operation name, so a key
 * does something only while a matching button is visible.
 */
#include "platform/desktop/input/key_buttons.h"

#include "engine/ui/button.h"

namespace sr {
namespace {

// Tries the names in the order given and presses only the first visible match; false when none is
// showing.
bool pressFirstVisible(UiSystem& ui, std::initializer_list<const char*> operations,
                       const OperationArgument* argument = nullptr) {
  for (const char* operation : operations)
    if (Button* b = ui.findVisibleButton(operation, argument)) return ui.press(*b);
  return false;
}

// Sign 2 presses the visible AttackButton whose argument is 2.
bool pressSign(UiSystem& ui, int sign) {
  const OperationArgument argument = sign;
  return pressFirstVisible(ui, {"AttackButton"}, &argument);
}

}  // namespace

bool pressButtonForKey(UiSystem& ui, KeyAction action) {
  switch (action) {
    case KeyAction::SignButton1: return pressSign(ui, 1);
    case KeyAction::SignButton2: return pressSign(ui, 2);
    case KeyAction::SignButton3: return pressSign(ui, 3);
    case KeyAction::Tap: return pressFirstVisible(ui, {"OnTap"});
    case KeyAction::Confirm: return pressFirstVisible(ui, {"OnStartGamePanelClicked", "NextLevel", "Replay"});
    default: return false;
  }
}

}  // namespace sr

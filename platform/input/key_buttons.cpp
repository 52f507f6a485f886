/*
 * Turns a key action into a press on a visible button. pressButtonForKey chooses the operation
 * names for the action, and pressFirstVisible looks them up in the UiSystem in order and presses
 * the first button found, so one key press presses at most one button.
 */
#include "platform/input/key_buttons.h"

#include "engine/ui/button.h"

namespace sr {
namespace {

bool pressFirstVisible(UiSystem& ui, std::initializer_list<const char*> operations,
                       const OperationArgument* argument = nullptr) {
  // The order of the names is their priority. With only a Replay button showing, the Confirm
  // lookups for the first two names find nothing and the third is pressed. Once a button is found,
  // the result is whatever press returns, and later names are not tried.
  for (const char* operation : operations)
    if (Button* b = ui.findVisibleButton(operation, argument)) return ui.press(*b);
  return false;
}

bool pressSign(UiSystem& ui, int sign) {
  // The sign buttons share one operation and are told apart by this argument alone.
  const OperationArgument argument = sign;
  return pressFirstVisible(ui, {"AttackButton"}, &argument);
}

}  // namespace

const char* keyActionName(KeyAction action) {
  switch (action) {
    case KeyAction::SteerLeft: return "left (steer)";
    case KeyAction::SteerRight: return "right (steer)";
    case KeyAction::SignButton1: return "1 (sign button 1)";
    case KeyAction::SignButton2: return "2 (sign button 2)";
    case KeyAction::SignButton3: return "3 (sign button 3)";
    case KeyAction::Tap: return "space (tap panel)";
    case KeyAction::Confirm: return "Enter (start, next level or replay)";
    case KeyAction::Quit: return "Escape (quit)";
    default: return "key";
  }
}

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

#pragma once
// Which visible button a key presses: the key actions of key_action.h name buttons by the
// operation they are bound to in the game's scenes (the game's public UI bindings), so the
// keyboard presses exactly what a tap on that button would, and only while it is showing:
//   1, 2, 3   AttackButton with 1, 2 or 3 (the sign buttons of an encounter)
//   space     OnTap (the tap panel of the final fight)
//   Enter     OnStartGamePanelClicked, NextLevel or Replay, whichever is showing first
// Called by the desktop and browser loops between frames.

#include "engine/ui/ui_system.h"
#include "platform/input/key_action.h"

namespace sr {

// Presses the topmost visible button `action` stands for. Returns false (pressing nothing)
// when none is showing, or for an action that presses no button.
bool pressButtonForKey(UiSystem& ui, KeyAction action);

}  // namespace sr

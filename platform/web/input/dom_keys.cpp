#include "platform/web/input/dom_keys.h"

namespace sr {

KeyAction keyActionOfDomKey(std::string_view key) {
  struct Entry {
    std::string_view key;
    KeyAction action;
  };
  // The keypad's digits and Enter report the same names as the main keys.
  static constexpr Entry Table[] = {
      {"ArrowLeft", KeyAction::SteerLeft},  {"a", KeyAction::SteerLeft},   {"A", KeyAction::SteerLeft},
      {"ArrowRight", KeyAction::SteerRight}, {"d", KeyAction::SteerRight}, {"D", KeyAction::SteerRight},
      {"1", KeyAction::SignButton1},        {"2", KeyAction::SignButton2}, {"3", KeyAction::SignButton3},
      {" ", KeyAction::Tap},                {"Enter", KeyAction::Confirm}, {"Escape", KeyAction::Quit},
  };
  for (const Entry& entry : Table)
    if (entry.key == key) return entry.action;
  return KeyAction::None;
}

}  // namespace sr

// The browser's key names play as the desktop's keys do, letters in either case; keys that
// mean nothing in play stay the browser's.
#include "platform/web/input/dom_keys.h"

#include <gtest/gtest.h>

namespace sr {
namespace {

TEST(DomKeys, KeyNamesMapToTheDesktopsActions) {
  struct Case {
    const char* key;
    KeyAction action;
  };
  const Case cases[] = {
      {"ArrowLeft", KeyAction::SteerLeft},   {"a", KeyAction::SteerLeft},     {"A", KeyAction::SteerLeft},
      {"ArrowRight", KeyAction::SteerRight}, {"D", KeyAction::SteerRight},    {"1", KeyAction::SignButton1},
      {"2", KeyAction::SignButton2},         {"3", KeyAction::SignButton3},   {" ", KeyAction::Tap},
      {"Enter", KeyAction::Confirm},         {"Escape", KeyAction::Quit},     {"4", KeyAction::None},
      {"Spacebar", KeyAction::None},         {"", KeyAction::None},           {"ArrowUp", KeyAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(keyActionOfDomKey(c.key), c.action) << '"' << c.key << '"';
}

}  // namespace
}  // namespace sr

/*
 * Translates key actions to script words and back by scanning one small table, so the two
 * directions cannot disagree.
 */
#include "platform/input/key_words.h"

namespace sr {
namespace {

struct KeyWord {
  KeyAction action;
  const char* word;
};
constexpr KeyWord Words[] = {{KeyAction::SignButton1, "1"},
                             {KeyAction::SignButton2, "2"},
                             {KeyAction::SignButton3, "3"},
                             {KeyAction::Tap, "space"},
                             {KeyAction::Confirm, "Enter"}};

}  // namespace

const char* keyScriptWord(KeyAction action) {
  for (const KeyWord& k : Words)
    if (k.action == action) return k.word;
  return nullptr;
}

// The match is exact and case-sensitive: "Enter" gives Confirm, "enter" gives nullopt.
std::optional<KeyAction> keyActionFromScriptWord(std::string_view word) {
  for (const KeyWord& k : Words)
    if (word == k.word) return k.action;
  return std::nullopt;
}

// Written out by hand, so a change to Words must be repeated here.
const char* keyScriptWords() { return "1, 2, 3, space or Enter"; }

}  // namespace sr

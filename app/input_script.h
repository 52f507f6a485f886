#pragma once
// The input script of a headless run (--input FILE): one event a line, '#' starts a comment,
// each line a game time in seconds and a verb:
//   T button OPERATION [ARG]   T down X Y   T move X Y   T up   T drag X1 X2 SECONDS
//   T swipe DIRECTION          T swipe-cancel
// X and Y run from 0 to 1 across the screen (0 0 is the top left). The whole script is read
// before the run starts, so a malformed line stops it before the first frame.

#include "engine/core/operation_argument.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sr::app {

struct InputEvent {
  enum class Verb { Button, Down, Move, Up, Drag, Swipe, SwipeCancel };
  double atSeconds = 0;
  Verb verb = Verb::Up;
  int line = 0;  // in the script, from 1, for log lines

  std::string operation;         // button
  OperationArgument argument;    // button; none when the line gives no ARG
  float x = 0, y = 0;            // down, move; drag starts at (x, 0.7)
  float toX = 0;                 // drag
  double durationSeconds = 0;    // drag
  std::string direction;         // swipe
};

// The events of `text`, ordered by time (lines with the same time keep their order). On a
// malformed line returns nullopt and sets `error` to "<fileName>:<line>: <what is wrong>".
std::optional<std::vector<InputEvent>> parseInputScript(std::string_view text, const std::string& fileName,
                                                        std::string* error);

// A button's ARG as written: an integer, a number, true or false, or else text.
OperationArgument parseArgument(const std::string& word);

// "OnStartGamePanelClicked" or "AttackButton 2", for log lines.
std::string describeButton(const std::string& operation, const OperationArgument& argument);

}  // namespace sr::app

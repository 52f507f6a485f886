#pragma once
// The input script of a headless run (--input FILE): one event a line, '#' starts a comment,
// each line a game time in seconds and a verb:
//   T button OPERATION [ARG]   T down X Y   T move X Y   T up   T drag X1 X2 SECONDS
//   T swipe DIRECTION          T swipe-cancel
//   T key KEY                  T steer VALUE   T screen W H   T frames S[*N]...
// X and Y run from 0 to 1 across the screen (0 0 is the top left), or are screen pixels when
// written with "px" ("540px"). Numbers are decimal; times never go backwards from one line to
// the next, and times and durations stay within MaxScriptSeconds. Before the first event, a
// script may say how its run was set up (a recorded run always does):
//   seed N   theme NAME   frame-time SECONDS   screen W H
// The whole script is read before the run starts, so a malformed line stops it before the
// first frame, with its file, line and column.

#include "engine/core/operation_argument.h"
#include "game/core/game_name.h"
#include "platform/input/key_action.h"
#include "platform/runner/frame_time_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sr {
class TypeRegistry;
}

namespace sr::app {

// The longest time or duration a script may name: about eleven days of game time, far more
// than any run plays, and small enough that a drag's frame count and its end time stay exact.
inline constexpr double MaxScriptSeconds = 1e6;

// The most screen pixels a position or a screen side may count.
inline constexpr double MaxScriptPixels = 1e6;

struct InputEvent {
  enum class Verb { Button, Down, Move, Up, Drag, Swipe, SwipeCancel, Key, Steer, Screen };
  double atSeconds = 0;
  Verb verb = Verb::Up;
  int line = 0;  // in the script, from 1, for log lines

  std::string operation;         // button
  int operationColumn = 0;       // button: where OPERATION starts on its line, from 1
  OperationArgument argument;    // button; none when the line gives no ARG
  float x = 0, y = 0;            // down, move; drag starts at (x, 0.7); screen: its size
  float toX = 0;                 // drag
  bool xPixels = false, yPixels = false, toXPixels = false;  // written with "px"
  double durationSeconds = 0;    // drag
  std::string direction;         // swipe
  KeyAction key = KeyAction::None;  // key
  float steer = 0;               // steer: the steering keys' reading, -1 to 1
};

// What a script's header lines say; each absent when not given.
struct ScriptHeader {
  std::optional<std::uint64_t> seed;
  std::optional<game::GameName> theme;
  std::optional<float> frameSeconds;
  std::optional<float> screenWidth, screenHeight;
};

struct InputScript {
  ScriptHeader header;
  std::vector<InputEvent> events;  // in the script's order, which is time order
  FrameTimeList frameTimes;        // the "frames" lines, in order
};

// The script `text`. On a malformed line returns nullopt and sets `error` to
// "<fileName>:<line>:<column>: <what is wrong>".
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& fileName, std::string* error);

// Every button line names an operation that some registered component type offers. False,
// with `error` located as parseInputScript's, at the first that names none: such a press
// could never find a button, in any scene. (A known operation with no button showing is a
// run-time matter: the press is skipped with a log line.)
bool checkButtonOperations(const std::vector<InputEvent>& events, const TypeRegistry& registry,
                           const std::string& fileName, std::string* error);

// A button's ARG as written: a 32-bit integer, a decimal number, true or false, or else
// text. nullopt, with `error` saying why, for a number the script cannot mean as written: an
// integer beyond 32 bits or a hexadecimal one.
std::optional<OperationArgument> parseArgument(const std::string& word, std::string* error);

// "OnStartGamePanelClicked" or "AttackButton 2", for log lines.
std::string describeButton(const std::string& operation, const OperationArgument& argument);

}  // namespace sr::app

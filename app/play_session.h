#pragma once
// A play of the game: the app's main path. It claims the store file, opens it, boots the
// build's scenes with the launch theme, plays the input script at its game times, runs
// frames until a stop condition, and writes the summary. The frames run headless (fixed
// frame times) with --headless or without a display, and in the desktop window otherwise.
//
// Stop conditions: --seconds of game time; --levels ended; headless with neither, once the
// script is used up and the game waits for a button, or after DefaultLimitSeconds of game
// time; in a window, also its closing or Escape.

#include "app/command_line.h"

namespace sr::app {

inline constexpr double DefaultLimitSeconds = 300;

// Runs the play; returns the exit status (0 done, 1 store in use or file trouble, 2 bad
// input script or log path). Problems before the run go to standard error as one line.
int runHeadlessPlay(const PlayOptions& options);

}  // namespace sr::app

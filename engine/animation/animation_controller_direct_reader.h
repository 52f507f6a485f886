#pragma once
// Reads a state machine file (the format in animation_controller_reader.h) straight from its
// text into an AnimationController, without a JSON tree in between: a character's clips are
// tens of thousands of key numbers, and building and freeing a tree of them cost more than
// everything else about the machine.
//
// It accepts exactly the files readAnimationController accepts and builds the same machine
// from them, but words no refusal: for a file with anything wrong it returns false, and the
// caller reads the file as a JsonDocument to refuse it with its place and field
// (readAnimationControllerText does both).

#include "engine/animation/animation_controller.h"

#include <string_view>

namespace sr {

// Fills `out` (fresh) from `text`; false, with `out` left half-filled, for a file to refuse.
bool readAnimationControllerDirect(std::string_view text, AnimationController& out);

}  // namespace sr

#pragma once
// The banner a windowed run shows when the game asked for a scene that was refused: the
// refusal over the whole screen, in the engine's own UI, so every backend that draws the UI
// shows it. The person reads it and closes the window; the run then ends with status 1.

#include <string>

namespace sr {
class Engine;
}

namespace sr::app {

// Adds the banner (an object "SceneRefusal" that survives loads, drawn over every canvas)
// saying `refusal`, broken into lines that fit a phone's width.
void showRefusalBanner(Engine& engine, const std::string& refusal);

// `text` broken at spaces into lines of at most `width` characters; a longer word (a path)
// is cut where the width ends.
std::string brokenIntoLines(const std::string& text, std::size_t width);

}  // namespace sr::app

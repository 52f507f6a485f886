#pragma once
// InputSettings: the tuning of pointer input that belongs to the build, not to the game's
// code: how hard a drag reads on the "Mouse X" axis. Read once by the Engine when it starts,
// from assets/input.json, and handed to InputSystem::setMouseXFullScale; without that file
// the pointer keeps its per-pixel default (PointerInput::DefaultMouseAxisSensitivity). A bad
// file is refused with its line and field; the engine logs that and plays on without it.
//
//   { // A drag of 1% of the screen width in a 60th of a second reads as a full "Mouse X" of 1.
//     "mouseXFullScaleScreenWidths": 0.01 }

#include <optional>
#include <string>

namespace sr {

class AssetLoader;

struct InputSettings {
  static constexpr const char* AssetPath = "input.json";

  // The horizontal pointer movement in a 60th of a second (whatever the frame rate), as a
  // fraction of the screen width, that reads as 1 on "Mouse X". Measured in screen widths so that a drag steers alike on a
  // small window and a large phone. Unset (no file, or the file leaves it out): the
  // pointer's per-pixel sensitivity stays.
  std::optional<float> mouseXFullScaleScreenWidths;
};

// The settings of assets/input.json, or all unset when there is no such file. On a bad
// file returns nullopt and sets `error` ("assets/input.json:2:34: mouseXFullScaleScreenWidths:
// expected a number from 0.0001 to 1, got 0").
std::optional<InputSettings> readInputSettings(const AssetLoader& assets, std::string* error);

}  // namespace sr

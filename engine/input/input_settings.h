#pragma once
// InputSettings: the tuning of pointer input that belongs to the build, not to the game's
// code: how hard a drag reads on the "Mouse X" axis. Read once by the Engine when it starts,
// from assets/input.json; without that file the defaults hold. A bad file is refused with
// its line and field, the engine logs that and plays on with the defaults.
//
//   { // A drag of 1% of the screen width in one frame reads as a full "Mouse X" of 1.
//     "mouseXFullScaleScreenWidths": 0.01 }

#include <optional>
#include <string>

namespace sr {

class AssetLoader;

struct InputSettings {
  static constexpr const char* AssetPath = "input.json";

  // The horizontal pointer movement in one frame, as a fraction of the screen width, that
  // reads as 1 on "Mouse X". Measured in screen widths so that a drag steers alike on a
  // small window and a large phone.
  float mouseXFullScaleScreenWidths = 0.01f;
};

// The settings of assets/input.json, or the defaults when there is no such file. On a bad
// file returns nullopt and sets `error` ("assets/input.json:2:34: mouseXFullScaleScreenWidths:
// expected a number from 0.0001 to 1, got 0").
std::optional<InputSettings> readInputSettings(const AssetLoader& assets, std::string* error);

}  // namespace sr

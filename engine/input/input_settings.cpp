#include "engine/input/input_settings.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_reader.h"

namespace sr {
namespace {

// A full-scale move below a ten-thousandth of the screen would make every tremor steer
// fully; above a whole screen width in one frame no drag could reach it.
constexpr float SmallestFullScale = 0.0001f;
constexpr float LargestFullScale = 1.0f;

}  // namespace

std::optional<InputSettings> readInputSettings(const AssetLoader& assets, std::string* error) {
  InputSettings settings;
  if (!assets.exists(InputSettings::AssetPath)) return settings;
  auto document = assets.readJson(InputSettings::AssetPath, error);
  if (!document) return std::nullopt;
  AssetReader r(*document);
  float fullScale = 0;
  if (!r.expectObject({"mouseXFullScaleScreenWidths"}) ||
      !r.readNumber("mouseXFullScaleScreenWidths", fullScale, SmallestFullScale, LargestFullScale, false)) {
    if (error) *error = r.error();
    return std::nullopt;
  }
  if (r.member("mouseXFullScaleScreenWidths")) settings.mouseXFullScaleScreenWidths = fullScale;
  return settings;
}

}  // namespace sr

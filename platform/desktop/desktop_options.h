#pragma once
// What a windowed run is asked to do: the window size, the frames to photograph, when to stop,
// the font to draw texts with. The executable's command line fills it (app/); the parse helpers
// here turn one option's text into its value so the command line stays a thin layer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

struct WindowSize {
  int width = 0;   // window points (not drawable pixels on a high-DPI screen)
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// One --screenshot T:FILE: the frame shown at game time `atSeconds` goes to `path` as PNG.
struct ScreenshotRequest {
  double atSeconds = 0;
  std::string path;
};

struct DesktopOptions {
  static constexpr WindowSize DefaultWindowSize{540, 960};  // portrait, half the canvas

  WindowSize windowSize = DefaultWindowSize;
  std::vector<ScreenshotRequest> screenshots;
  // Game seconds after which the run ends by itself; unset: it runs until the window closes.
  std::optional<double> stopAfterSeconds;
  // The TTF file texts are drawn with; empty: the copy the build placed beside the assets.
  std::string fontPath;
  // Where the font's atlas is kept between runs (beside the store); empty: built at each start.
  std::string atlasCachePath;
  // A frame time to use instead of the measured one (a scripted run photographed at exact
  // game times); unset: the real time of each frame, as a person plays.
  std::optional<float> fixedFrameSeconds;
  // A hidden window (tests and benchmarks): everything is drawn, nothing is shown, and
  // losing focus pauses nothing.
  bool hiddenWindow = false;
  // A run nobody is at (a script, a timed or photographed run) is asked for its game time:
  // it plays on in the background, where a window opened over it would otherwise stall it.
  bool playsInBackground = false;
  bool vsync = true;
  // No audio device even if there is one (benchmarks, tests).
  bool silent = false;
};

// "WxH" with both between 64 and 8192, for example "540x960". On failure returns nullopt and
// sets `error` to what was expected.
std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error);

// "T:FILE" with T a game time in seconds (>= 0) and FILE a non-empty path, for example
// "2.5:shots/start.png". On failure returns nullopt and sets `error`.
std::optional<ScreenshotRequest> parseScreenshotRequest(std::string_view text, std::string* error);

// The font used when DesktopOptions::fontPath is empty.
std::string defaultFontPath();

}  // namespace sr

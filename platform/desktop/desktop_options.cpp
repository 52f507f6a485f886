/*
 * Turns the text of two command-line options into checked values and supplies the default font
 * path. Both parsers split at a separator, convert the parts and leave at the first failed check
 * through a local fail(), which reports the option, its text and the reason if the caller passed
 * an error string.
 */
#include "platform/desktop/desktop_options.h"

#include <charconv>
#include <cstdlib>

namespace sr {
namespace {

constexpr int MinWindowSide = 64;
constexpr int MaxWindowSide = 8192;

std::optional<int> parseSide(std::string_view text) {
  int value = 0;
  // Empty or overflowing text sets ec, and the end check refuses leftovers such as "540px". A
  // negative number passes here and falls to the caller's range check.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WindowSize> {
    if (error) *error = "--size " + std::string(text) + ": " + why;
    return std::nullopt;
  };
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return fail("expected WIDTHxHEIGHT, for example 540x960");
  std::optional<int> w = parseSide(text.substr(0, x));
  // Only the first x splits, so "540x960x2" leaves "960x2" as the height, which parseSide refuses.
  std::optional<int> h = parseSide(text.substr(x + 1));
  if (!w || !h) return fail("expected two whole numbers of pixels, for example 540x960");
  if (*w < MinWindowSide || *h < MinWindowSide || *w > MaxWindowSide || *h > MaxWindowSide)
    return fail("each side must be between " + std::to_string(MinWindowSide) + " and " +
                std::to_string(MaxWindowSide) + " pixels");
  return WindowSize{*w, *h};
}

std::optional<ScreenshotRequest> parseScreenshotRequest(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ScreenshotRequest> {
    if (error) *error = "--screenshot " + std::string(text) + ": " + why;
    return std::nullopt;
  };
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return fail("expected SECONDS:FILE, for example 2.5:start.png");
  // strtod needs a terminated string, which a string_view does not promise.
  std::string seconds(text.substr(0, colon));
  char* end = nullptr;
  double at = std::strtod(seconds.c_str(), &end);
  // Written as !(at >= 0) so that NaN is refused too; infinity fails the upper limit.
  if (end != seconds.c_str() + seconds.size() || !(at >= 0) || at > 1e7)
    return fail("the game time before ':' must be a number of seconds, 0 or more");
  // Later colons stay in the path: "2.5:a:b.png" gives "a:b.png".
  std::string path(text.substr(colon + 1));
  if (path.empty()) return fail("the file name after ':' is missing");
  return ScreenshotRequest{at, path};
}

std::string defaultFontPath() {
#ifdef SIGNRUNNER_DEFAULT_FONT
  return SIGNRUNNER_DEFAULT_FONT;
#else
  return "fonts/DejaVuSans.ttf";
#endif
}

}  // namespace sr

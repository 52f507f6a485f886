#include "app/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace sr::app {
namespace {

std::optional<double> number(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(word.c_str(), &end);
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

constexpr const char* Forms =
    "T button OPERATION [ARG], T down X Y, T move X Y, T up, T drag X1 X2 SECONDS, T swipe DIRECTION "
    "or T swipe-cancel";

}  // namespace

OperationArgument parseArgument(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  char* end = nullptr;
  errno = 0;
  long long integer = std::strtoll(word.c_str(), &end, 10);
  if (!word.empty() && errno == 0 && end == word.c_str() + word.size() &&
      integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max())
    return static_cast<int>(integer);
  if (auto value = number(word)) return static_cast<float>(*value);
  return word;
}

std::string describeButton(const std::string& operation, const OperationArgument& argument) {
  std::string text = operation;
  if (const int* i = std::get_if<int>(&argument)) text += " " + std::to_string(*i);
  else if (const float* f = std::get_if<float>(&argument)) {
    std::ostringstream out;
    out << *f;
    text += " " + out.str();
  } else if (const bool* b = std::get_if<bool>(&argument)) text += *b ? " true" : " false";
  else if (const std::string* s = std::get_if<std::string>(&argument)) text += " " + *s;
  return text;
}

std::optional<std::vector<InputEvent>> parseInputScript(std::string_view text, const std::string& fileName,
                                                        std::string* error) {
  std::vector<InputEvent> events;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::vector<std::string> w = words(raw);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) -> std::optional<std::vector<InputEvent>> {
      if (error) *error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    InputEvent e;
    e.line = lineNumber;
    auto at = number(w[0]);
    if (!at || *at < 0) return fail("expected a game time in seconds (0 or more) first, got \"" + w[0] + "\"");
    e.atSeconds = *at;
    if (w.size() < 2) return fail("a time without a verb; expected " + std::string(Forms));
    const std::string& verb = w[1];
    const std::size_t argumentCount = w.size() - 2;
    auto arity = [&](std::size_t expected, const char* form) -> bool {
      if (argumentCount == expected) return true;
      fail(std::string("\"") + verb + "\" takes " + std::to_string(expected) + " value" +
           (expected == 1 ? "" : "s") + " (" + form + "), got " + std::to_string(argumentCount));
      return false;
    };
    // A screen fraction: 0 .. 1 across the screen.
    auto fraction = [&](std::size_t index, const char* name, float& out) -> bool {
      auto v = number(w[index]);
      if (!v || *v < 0 || *v > 1) {
        fail(std::string(name) + ": expected a screen fraction from 0 to 1, got \"" + w[index] + "\"");
        return false;
      }
      out = static_cast<float>(*v);
      return true;
    };
    if (verb == "button") {
      if (argumentCount < 1 || argumentCount > 2) {
        return fail("\"button\" takes OPERATION and an optional ARG, got " + std::to_string(argumentCount) + " values");
      }
      e.verb = InputEvent::Verb::Button;
      e.operation = w[2];
      if (argumentCount == 2) e.argument = parseArgument(w[3]);
    } else if (verb == "down" || verb == "move") {
      if (!arity(2, "X Y")) return std::nullopt;
      e.verb = verb == "down" ? InputEvent::Verb::Down : InputEvent::Verb::Move;
      if (!fraction(2, "X", e.x) || !fraction(3, "Y", e.y)) return std::nullopt;
    } else if (verb == "up") {
      if (!arity(0, "nothing")) return std::nullopt;
      e.verb = InputEvent::Verb::Up;
    } else if (verb == "drag") {
      if (!arity(3, "X1 X2 SECONDS")) return std::nullopt;
      e.verb = InputEvent::Verb::Drag;
      if (!fraction(2, "X1", e.x) || !fraction(3, "X2", e.toX)) return std::nullopt;
      e.y = 0.7f;
      auto seconds = number(w[4]);
      if (!seconds || *seconds <= 0) return fail("SECONDS: expected a duration above 0, got \"" + w[4] + "\"");
      e.durationSeconds = *seconds;
    } else if (verb == "swipe") {
      if (!arity(1, "DIRECTION")) return std::nullopt;
      e.verb = InputEvent::Verb::Swipe;
      e.direction = w[2];
      if (e.direction != "Left" && e.direction != "Right" && e.direction != "Up" && e.direction != "Down")
        return fail("DIRECTION: expected Left, Right, Up or Down, got \"" + e.direction + "\"");
    } else if (verb == "swipe-cancel") {
      if (!arity(0, "nothing")) return std::nullopt;
      e.verb = InputEvent::Verb::SwipeCancel;
    } else {
      return fail("unknown verb \"" + verb + "\"; expected " + std::string(Forms));
    }
    events.push_back(std::move(e));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.atSeconds < b.atSeconds; });
  return events;
}

}  // namespace sr::app

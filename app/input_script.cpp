#include "app/input_script.h"

#include "app/number_text.h"
#include "engine/core/type_registry.h"

#include <cstdio>
#include <limits>
#include <sstream>

namespace sr::app {
namespace {

struct Word {
  std::string text;
  int column;  // from 1
};

std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  std::size_t at = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (at < line.size()) {
    while (at < line.size() && blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    if (at > start) out.push_back({line.substr(start, at - start), static_cast<int>(start) + 1});
  }
  return out;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string secondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

// "expected ..., got "0x10"", saying why a hexadecimal number is not taken.
std::string expected(const std::string& what, const std::string& got) {
  return "expected " + what + (looksHexadecimal(got) ? " in decimal (hexadecimal is not taken)" : "") + ", got " +
         quoted(got);
}

constexpr const char* Forms =
    "T button OPERATION [ARG], T down X Y, T move X Y, T up, T drag X1 X2 SECONDS, T swipe DIRECTION "
    "or T swipe-cancel";

}  // namespace

std::optional<OperationArgument> parseArgument(const std::string& word, std::string* error) {
  if (word == "true") return OperationArgument(true);
  if (word == "false") return OperationArgument(false);
  if (looksHexadecimal(word)) {
    if (error) *error = "ARG: " + expected("an integer, a number, true, false or text", word);
    return std::nullopt;
  }
  if (isWholeNumberText(word)) {
    auto integer = parseWholeNumber(word);
    if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max()) {
      if (error) *error = "ARG: expected an integer of 32 bits (-2147483648 to 2147483647), got " + quoted(word);
      return std::nullopt;
    }
    return OperationArgument(static_cast<int>(*integer));
  }
  if (auto value = parseDecimal(word)) return OperationArgument(static_cast<float>(*value));
  return OperationArgument(word);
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
  double previousSeconds = 0;
  int previousLine = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    const std::vector<Word> w = words(raw);
    if (w.empty()) continue;
    auto failAt = [&](int column, const std::string& what) -> std::optional<std::vector<InputEvent>> {
      if (error) *error = fileName + ":" + std::to_string(lineNumber) + ":" + std::to_string(column) + ": " + what;
      return std::nullopt;
    };
    InputEvent e;
    e.line = lineNumber;
    auto at = parseDecimal(w[0].text);
    if (!at || *at < 0 || *at > MaxScriptSeconds)
      return failAt(w[0].column, expected("a game time in seconds (0 to " + secondsText(MaxScriptSeconds) + ") first",
                                          w[0].text));
    if (*at < previousSeconds)
      return failAt(w[0].column, "the time " + w[0].text + " goes back from " + secondsText(previousSeconds) +
                                     " on line " + std::to_string(previousLine) +
                                     "; lines must come in time order");
    previousSeconds = *at;
    previousLine = lineNumber;
    e.atSeconds = *at;
    if (w.size() < 2) return failAt(w[0].column, "a time without a verb; expected " + std::string(Forms));
    const std::string& verb = w[1].text;
    const std::size_t argumentCount = w.size() - 2;
    // Where a missing value would have stood: after the line's last word.
    const int endColumn = w.back().column + static_cast<int>(w.back().text.size());
    auto arity = [&](std::size_t expectedCount, const char* form) -> bool {
      if (argumentCount == expectedCount) return true;
      failAt(argumentCount > expectedCount ? w[2 + expectedCount].column : endColumn,
             quoted(verb) + " takes " + std::to_string(expectedCount) + " value" + (expectedCount == 1 ? "" : "s") +
                 " (" + form + "), got " + std::to_string(argumentCount));
      return false;
    };
    // A screen fraction: 0 .. 1 across the screen.
    auto fraction = [&](std::size_t index, const char* name, float& out) -> bool {
      auto v = parseDecimal(w[index].text);
      if (!v || *v < 0 || *v > 1) {
        failAt(w[index].column, std::string(name) + ": " + expected("a screen fraction from 0 to 1", w[index].text));
        return false;
      }
      out = static_cast<float>(*v);
      return true;
    };
    if (verb == "button") {
      if (argumentCount < 1 || argumentCount > 2)
        return failAt(argumentCount > 2 ? w[4].column : endColumn,
                      "\"button\" takes OPERATION and an optional ARG, got " + std::to_string(argumentCount) +
                          " values");
      e.verb = InputEvent::Verb::Button;
      e.operation = w[2].text;
      e.operationColumn = w[2].column;
      if (argumentCount == 2) {
        std::string why;
        auto argument = parseArgument(w[3].text, &why);
        if (!argument) return failAt(w[3].column, why);
        e.argument = std::move(*argument);
      }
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
      auto seconds = parseDecimal(w[4].text);
      if (!seconds || *seconds <= 0 || *seconds > MaxScriptSeconds)
        return failAt(w[4].column, "SECONDS: " + expected("a duration above 0 and at most " +
                                                              secondsText(MaxScriptSeconds),
                                                          w[4].text));
      e.durationSeconds = *seconds;
    } else if (verb == "swipe") {
      if (!arity(1, "DIRECTION")) return std::nullopt;
      e.verb = InputEvent::Verb::Swipe;
      e.direction = w[2].text;
      if (e.direction != "Left" && e.direction != "Right" && e.direction != "Up" && e.direction != "Down")
        return failAt(w[2].column, "DIRECTION: expected Left, Right, Up or Down, got " + quoted(e.direction));
    } else if (verb == "swipe-cancel") {
      if (!arity(0, "nothing")) return std::nullopt;
      e.verb = InputEvent::Verb::SwipeCancel;
    } else {
      return failAt(w[1].column, "unknown verb " + quoted(verb) + "; expected " + std::string(Forms));
    }
    events.push_back(std::move(e));
  }
  return events;
}

bool checkButtonOperations(const std::vector<InputEvent>& events, const TypeRegistry& registry,
                           const std::string& fileName, std::string* error) {
  for (const InputEvent& e : events) {
    if (e.verb != InputEvent::Verb::Button || registry.offersOperation(e.operation)) continue;
    if (error)
      *error = fileName + ":" + std::to_string(e.line) + ":" + std::to_string(e.operationColumn) +
               ": no component type has an operation " + quoted(e.operation) +
               " (buttons are bound to operations such as OnStartGamePanelClicked, NextLevel, AttackButton)";
    return false;
  }
  return true;
}

}  // namespace sr::app

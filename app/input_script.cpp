/*
 * Turns the text of an input script into header values, time-ordered events and a list of frame
 * times, in one pass that stops at the first malformed line. Each line loses its comment and is
 * split into words that remember their column, so an error can point at the exact word. The first
 * word decides the path: a header word fills the header, anything else must be a time followed by
 * a verb. Operation names are not checked while parsing; checkButtonOperations does that
 * afterwards against a registry, with the line and column kept in each event.
 */
#include "app/input_script.h"

#include "app/command_line.h"
#include "app/number_text.h"
#include "engine/core/clock.h"
#include "engine/core/type_registry.h"
#include "platform/input/key_words.h"

#include <cstdio>
#include <limits>
#include <sstream>

namespace sr::app {
namespace {

// The column counts bytes, so a tab moves it by one, and so does each byte of a multi-byte
// character.
struct Word {
  std::string text;
  int column;  // from 1
};

// Splits at runs of blanks: "1.5 up" gives "1.5" at column 1 and "up" at column 5. '\r' is a
// blank, so a file with CRLF line ends reads the same as one with LF.
std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  std::size_t at = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (at < line.size()) {
    while (at < line.size() && blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    // Trailing blanks leave start at the end of the line; without this test they would add an
    // empty word.
    if (at > start) out.push_back({line.substr(start, at - start), static_cast<int>(start) + 1});
  }
  return out;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// "%g" keeps six significant digits and drops trailing zeros: 2.50 reads as 2.5, and a limit of
// 1000000 as 1e+06. Pixel limits are printed through it too.
std::string secondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

// "expected ..., got "0x10"", saying why a hexadecimal number is not taken.
std::string expected(const std::string& what, const std::string& got) {
  return "expected " + what + (looksHexadecimal(got) ? " in decimal (hexadecimal is not taken)" : "") + ", got " +
         inQuotes(got);
}

// Shown when a verb is missing or unknown. Nothing ties this text to the branches of
// parseInputScript, so a new verb has to be added in both places.
constexpr const char* Forms =
    "T button OPERATION [ARG], T down X Y, T move X Y, T up, T drag X1 X2 SECONDS, T swipe DIRECTION, "
    "T swipe-cancel, T key KEY, T steer VALUE, T screen W H or T frames SECONDS...";

// Each word here needs its own branch in parseInputScript. The last branch there is a plain else
// for "screen", so a word added only here would be read as a screen size.
constexpr const char* HeaderWords[] = {"seed", "theme", "frame-time", "screen"};

bool isHeaderWord(const std::string& word) {
  for (const char* h : HeaderWords)
    if (word == h) return true;
  return false;
}

// A frame time as the clock counts one: from 0 to the longest frame.
std::optional<float> frameTimeValue(const std::string& text) {
  auto value = parseDecimal(text);
  if (!value) return std::nullopt;
  const float seconds = static_cast<float>(*value);
  // The range is tested on the float that is returned, not on the double that was read, so
  // rounding cannot carry an accepted value past the limit.
  if (!(seconds >= 0) || seconds > Clock::MaxFrameSeconds) return std::nullopt;
  return seconds;
}

}  // namespace

// The order of the tests picks the type: "true" is a bool, "2" an int, "2.0" and "1e3" are floats,
// and what matches none of them stays text, such as "abc".
std::optional<OperationArgument> parseArgument(const std::string& word, std::string* error) {
  if (word == "true") return OperationArgument(true);
  if (word == "false") return OperationArgument(false);
  // Has to come before the text fallback at the end, which would otherwise take "0x10" as a
  // string.
  if (looksHexadecimal(word)) {
    if (error) *error = "ARG: " + expected("an integer, a number, true, false or text", word);
    return std::nullopt;
  }
  // Whole numbers are settled inside this block: 3000000000 is refused here instead of falling
  // through to parseDecimal and coming back as a float.
  if (isWholeNumberText(word)) {
    auto integer = parseWholeNumber(word);
    if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max()) {
      if (error) *error = "ARG: expected an integer of 32 bits (-2147483648 to 2147483647), got " + inQuotes(word);
      return std::nullopt;
    }
    return OperationArgument(static_cast<int>(*integer));
  }
  if (auto value = parseDecimal(word)) return OperationArgument(static_cast<float>(*value));
  return OperationArgument(word);
}

// A float is written in the stream's default format, so 2.0 appears as "2", just like the integer
// 2. An argument that holds none of the four types adds nothing to the operation's name.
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

// An empty text, or one with only comments and blank lines, is a valid script with no events.
// After a failure no part of the script is returned, even if earlier lines were good.
std::optional<InputScript> parseInputScript(std::string_view text, const std::string& fileName, std::string* error) {
  InputScript script;
  ScriptHeader& header = script.header;
  std::vector<InputEvent>& events = script.events;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNumber = 0;
  double previousSeconds = 0;
  int previousLine = 0;
  // 0 means that no timed line has come yet, which no real line can be mistaken for, as lines
  // count from 1. A "frames" line sets it too, so a header line after one is refused although no
  // event was stored.
  int firstEventLine = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // '#' cuts the line wherever it stands, even inside a word: "up#x" reads as "up". Only the
    // tail goes, so the columns of the remaining words still match the file.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    const std::vector<Word> w = words(raw);
    if (w.empty()) continue;
    // Returns the empty result so that a caller can fail in one statement. The helpers below that
    // return bool call it only for the message, and their caller must then return nullopt itself.
    auto failAt = [&](int column, const std::string& what) -> std::optional<InputScript> {
      if (error) *error = fileName + ":" + std::to_string(lineNumber) + ":" + std::to_string(column) + ": " + what;
      return std::nullopt;
    };
    // Where a missing value would have stood: after the line's last word.
    const int endColumn = w.back().column + static_cast<int>(w.back().text.size());
    // A screen size in pixels: above 0 and at most MaxScriptPixels.
    auto screenSide = [&](std::size_t index, const char* name, float& out) -> bool {
      auto v = parseDecimal(w[index].text);
      // The smallest side taken is one whole pixel, so 0.5 is refused as well as 0.
      if (!v || *v < 1 || *v > MaxScriptPixels) {
        failAt(w[index].column, std::string(name) + ": " +
                                    expected("screen pixels from 1 to " + secondsText(MaxScriptPixels), w[index].text));
        return false;
      }
      out = static_cast<float>(*v);
      return true;
    };

    // Only the first word marks a header line: "screen 1080 1920" sets the header, while "3 screen
    // 1080 1920" is an event at 3 seconds.
    if (isHeaderWord(w[0].text)) {
      const std::string& word = w[0].text;
      if (firstEventLine > 0)
        return failAt(w[0].column, "the header line " + inQuotes(word) + " comes after the first event (line " +
                                       std::to_string(firstEventLine) + "); header lines come first");
      const std::size_t valueCount = word == "screen" ? 2 : 1;
      // With too many values the error points at the first extra one, with too few just past the
      // last word: "seed 4 5" fails at column 8, "seed" alone at column 5.
      if (w.size() - 1 != valueCount)
        return failAt(w.size() - 1 > valueCount ? w[1 + valueCount].column : endColumn,
                      inQuotes(word) + " takes " + std::to_string(valueCount) + " value" + (valueCount == 1 ? "" : "s") +
                          ", got " + std::to_string(w.size() - 1));
      const Word& value = w[1];
      // Called before the value is read, so a second line is refused even when it repeats the
      // first one's value.
      auto once = [&](bool given) -> bool {
        if (given) failAt(w[0].column, "a second " + inQuotes(word) + " line; the header gives each once");
        return !given;
      };
      if (word == "seed") {
        if (!once(header.seed.has_value())) return std::nullopt;
        auto seed = parseWholeNumber(value.text);
        if (!seed || *seed < 0) return failAt(value.column, "seed: " + expected("a whole number from 0", value.text));
        header.seed = static_cast<std::uint64_t>(*seed);
      } else if (word == "theme") {
        if (!once(header.theme.has_value())) return std::nullopt;
        header.theme = game::gameNameFromText(value.text);
        if (!header.theme)
          return failAt(value.column, "theme: unknown theme " + inQuotes(value.text) +
                                          "; valid themes: " + game::validGameNames());
      } else if (word == "frame-time") {
        if (!once(header.frameSeconds.has_value())) return std::nullopt;
        auto seconds = frameTimeValue(value.text);
        // frameTimeValue alone would accept 0. The header's frame time has a lower bound as well,
        // while the entries of a "frames" line may be 0.
        if (!seconds || *seconds < ShortestFrameSeconds)
          return failAt(value.column,
                        "frame-time: " + expected("seconds from 0.0001 to 0.333 (the longest frame)", value.text));
        header.frameSeconds = *seconds;
      } else {
        if (!once(header.screenWidth.has_value())) return std::nullopt;
        // Both sides are read into locals first, so the header gets width and height together or
        // neither. PlaySession::setUp relies on this: it tests only the width before using both.
        float width = 0, height = 0;
        if (!screenSide(1, "W", width) || !screenSide(2, "H", height)) return std::nullopt;
        header.screenWidth = width;
        header.screenHeight = height;
      }
      continue;
    }

    InputEvent e;
    e.line = lineNumber;
    auto at = parseDecimal(w[0].text);
    if (!at || *at < 0 || *at > MaxScriptSeconds)
      return failAt(w[0].column, expected("a game time in seconds (0 to " + secondsText(MaxScriptSeconds) +
                                              ") first",
                                          w[0].text));
    // Equal times pass, so several lines can share one moment and keep their order in the script.
    if (*at < previousSeconds)
      return failAt(w[0].column, "the time " + w[0].text + " goes back from " + secondsText(previousSeconds) +
                                     " on line " + std::to_string(previousLine) +
                                     "; lines must come in time order");
    // Updated before the verb is looked at, so that "frames" lines take part in the time order
    // too, although their time is not stored.
    previousSeconds = *at;
    previousLine = lineNumber;
    if (firstEventLine == 0) firstEventLine = lineNumber;
    e.atSeconds = *at;
    if (w.size() < 2) return failAt(w[0].column, "a time without a verb; expected " + std::string(Forms));
    const std::string& verb = w[1].text;
    // The time is w[0] and the verb w[1], so a verb's values start at w[2].
    const std::size_t argumentCount = w.size() - 2;
    // Has to pass before a branch indexes its values, since w[2] and later words exist only if the
    // line gave them. "2 down 0.5" lacks Y and fails at column 11, just after the last word.
    auto arity = [&](std::size_t expectedCount, const char* form) -> bool {
      if (argumentCount == expectedCount) return true;
      failAt(argumentCount > expectedCount ? w[2 + expectedCount].column : endColumn,
             inQuotes(verb) + " takes " + std::to_string(expectedCount) + " value" + (expectedCount == 1 ? "" : "s") +
                 " (" + form + "), got " + std::to_string(argumentCount));
      return false;
    };
    // A screen fraction (0 .. 1 across the screen), or screen pixels written with "px".
    auto position = [&](std::size_t index, const char* name, float& out, bool& inPixels) -> bool {
      const std::string& word = w[index].text;
      // The length test keeps a bare "px" from counting as a pixel value with no number; it is
      // then refused as a fraction.
      inPixels = word.size() > 2 && word.compare(word.size() - 2, 2, "px") == 0;
      if (inPixels) {
        const std::string number = word.substr(0, word.size() - 2);
        auto v = parseDecimal(number);
        // Pixels may be negative or lie beyond the screen's edge, unlike fractions. "540px" stores
        // 540 and sets the flag, while "540" is refused below for being above 1.
        if (!v || *v < -MaxScriptPixels || *v > MaxScriptPixels) {
          failAt(w[index].column, std::string(name) + ": " +
                                      expected("screen pixels within " + secondsText(MaxScriptPixels), word));
          return false;
        }
        out = static_cast<float>(*v);
        return true;
      }
      auto v = parseDecimal(word);
      if (!v || *v < 0 || *v > 1) {
        failAt(w[index].column, std::string(name) + ": " + expected("a screen fraction from 0 to 1", word));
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
        // parseArgument knows nothing of files or lines, so its message gets its location here.
        if (!argument) return failAt(w[3].column, why);
        e.argument = std::move(*argument);
      }
    } else if (verb == "down" || verb == "move") {
      if (!arity(2, "X Y")) return std::nullopt;
      e.verb = verb == "down" ? InputEvent::Verb::Down : InputEvent::Verb::Move;
      if (!position(2, "X", e.x, e.xPixels) || !position(3, "Y", e.y, e.yPixels)) return std::nullopt;
    } else if (verb == "up") {
      if (!arity(0, "nothing")) return std::nullopt;
      e.verb = InputEvent::Verb::Up;
    } else if (verb == "drag") {
      if (!arity(3, "X1 X2 SECONDS")) return std::nullopt;
      e.verb = InputEvent::Verb::Drag;
      if (!position(2, "X1", e.x, e.xPixels) || !position(3, "X2", e.toX, e.toXPixels)) return std::nullopt;
      // A drag line gives no Y. yPixels stays false, so this is a fraction of the screen whatever
      // unit X1 and X2 are written in.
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
      // The match is exact, so "left" is refused; the word is then kept as text in the event.
      if (e.direction != "Left" && e.direction != "Right" && e.direction != "Up" && e.direction != "Down")
        return failAt(w[2].column, "DIRECTION: expected Left, Right, Up or Down, got " + inQuotes(e.direction));
    } else if (verb == "swipe-cancel") {
      if (!arity(0, "nothing")) return std::nullopt;
      e.verb = InputEvent::Verb::SwipeCancel;
    } else if (verb == "key") {
      if (!arity(1, "KEY")) return std::nullopt;
      e.verb = InputEvent::Verb::Key;
      auto key = keyActionFromScriptWord(w[2].text);
      if (!key) return failAt(w[2].column, std::string("KEY: expected ") + keyScriptWords() + ", got " + inQuotes(w[2].text));
      e.key = *key;
    } else if (verb == "steer") {
      if (!arity(1, "VALUE")) return std::nullopt;
      e.verb = InputEvent::Verb::Steer;
      auto value = parseDecimal(w[2].text);
      if (!value || *value < -1 || *value > 1)
        return failAt(w[2].column, "VALUE: " + expected("a steering reading from -1 (left) to 1 (right)", w[2].text));
      e.steer = static_cast<float>(*value);
    } else if (verb == "screen") {
      if (!arity(2, "W H")) return std::nullopt;
      e.verb = InputEvent::Verb::Screen;
      // The size travels in x and y while xPixels and yPixels stay false, although the values are
      // pixels. Code that reads these fields has to go by the verb.
      if (!screenSide(2, "W", e.x) || !screenSide(3, "H", e.y)) return std::nullopt;
    } else if (verb == "frames") {
      if (argumentCount == 0)
        return failAt(endColumn, "\"frames\" takes one frame time or more (SECONDS or SECONDS*COUNT), got none");
      for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string& entry = w[i].text;
        const std::size_t star = entry.find('*');
        // Without a '*', star is npos and substr takes the whole entry; "0.016*3" gives "0.016"
        // here and the count 3 below.
        auto seconds = frameTimeValue(entry.substr(0, star));
        if (!seconds)
          return failAt(w[i].column, "frames: " + expected("a frame time in seconds from 0 to 0.333 (the longest frame)",
                                                          entry.substr(0, star)));
        std::uint64_t count = 1;
        if (star != std::string::npos) {
          auto n = parseWholeNumber(entry.substr(star + 1));
          // The count must be plain digits, so "0.016*", "0.016*1e3" and "0.016*3*2" are refused.
          // The error column is the one after the star: 15 for "0.016*x" starting at column 9.
          if (!n || *n < 1 || *n > 1000000000000LL)
            return failAt(w[i].column + static_cast<int>(star) + 1,
                          "frames: " + expected("a count of frames from 1 to 1e12 after \"*\"", entry.substr(star + 1)));
          count = static_cast<std::uint64_t>(*n);
        }
        // Entries of later "frames" lines are added to the same list, so it follows the script's
        // order across lines.
        script.frameTimes.add(*seconds, count);
      }
      // The frame times are already in the script, so the partly filled event is dropped instead
      // of being pushed below.
      continue;
    } else {
      return failAt(w[1].column, "unknown verb " + inQuotes(verb) + "; expected " + std::string(Forms));
    }
    events.push_back(std::move(e));
  }
  return script;
}

bool checkButtonOperations(const std::vector<InputEvent>& events, const TypeRegistry& registry,
                           const std::string& fileName, std::string* error) {
  for (const InputEvent& e : events) {
    // Only button lines fill in operation; for other verbs it is empty and must not be looked up.
    if (e.verb != InputEvent::Verb::Button || registry.offersOperation(e.operation)) continue;
    if (error)
      *error = fileName + ":" + std::to_string(e.line) + ":" + std::to_string(e.operationColumn) +
               ": no component type has an operation " + inQuotes(e.operation) +
               " (buttons are bound to operations such as OnStartGamePanelClicked, NextLevel, AttackButton)";
    return false;
  }
  return true;
}

}  // namespace sr::app

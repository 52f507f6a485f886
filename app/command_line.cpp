/*
 * Turns the argument list into a CommandLine, or into a one-line refusal at the first problem met.
 * parseCommandLine() looks at the first argument: "store" hands the rest to parseStore(), anything
 * else is read as play options. Both loops pull from one ArgumentCursor, whose position and
 * pending inline value they share, so an option's value has to be taken before the next argument
 * is read. Refusals travel back as return values built by refuse(), and the number checks run
 * before the value is narrowed to its stored type.
 */
#include "app/command_line.h"

#include "app/number_text.h"
#include "app/store_key_text.h"
#include "engine/core/clock.h"

#include <cstdio>
#include <cmath>
#include <limits>

namespace sr::app {
namespace {

// The help text and the "signrunner --help" hints spell the name out themselves, so a new name has
// to be changed there too.
constexpr const char* ProgramName = "signrunner";

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }


// "-5" is a value for `store set`, not an option.
bool looksNegative(const std::string& argument) {
  // Only the first character after the minus is looked at, so "-5x" passes here and is left for
  // parseStoreValue() to refuse. A lone "-" fails the size test.
  return argument.size() > 1 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9';
}

// Walks the arguments, splitting "--name=value" and handing out values.
class ArgumentCursor {
 public:
  // The cursor keeps a reference, not a copy, so the vector must outlive it.
  explicit ArgumentCursor(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  // next() and nextAsGiven() index without a check, so callers test done() first; takeValue()
  // makes the test itself.
  bool done() const { return index_ >= arguments_.size(); }
  // The next argument; for "--name=value", "--name" with the value kept for takeValue().
  std::string next() {
    std::string argument = arguments_[index_++];
    // Drops a value the previous option did not take, so it cannot pass to this one.
    inlineValue_.reset();
    if (argument.rfind("--", 0) == 0) {
      // Splits at the first "=", so "--input=a=b" gives "--input" and the value "a=b". An argument
      // with a single dash, such as "-h=1", is not split.
      auto equals = argument.find('=');
      if (equals != std::string::npos) {
        inlineValue_ = argument.substr(equals + 1);
        argument.resize(equals);
      }
    }
    return argument;
  }
  // The value of the option just read, or nullopt when there is none.
  std::optional<std::string> takeValue() {
    // "--store=" yields an empty string, not nullopt, which is why the file options also test for
    // empty().
    if (inlineValue_) {
      std::optional<std::string> value = std::move(inlineValue_);
      // Moving out of an optional leaves it engaged, so without the reset hasInlineValue() would
      // still be true.
      inlineValue_.reset();
      return value;
    }
    if (done()) return std::nullopt;
    // The next argument is taken whatever it looks like, so in "--seed -3" the "-3" reaches the
    // range check instead of being read as an option.
    return arguments_[index_++];
  }
  // A flag given a value ("--trace=yes").
  bool hasInlineValue() const { return inlineValue_.has_value(); }
  // The next argument as given, after "--" has ended the options.
  std::string nextAsGiven() {
    // There is no split at "=" here, so after "--" a key such as "--a=b" stays whole; the reset
    // clears any value kept from before.
    inlineValue_.reset();
    return arguments_[index_++];
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  std::optional<std::string> inlineValue_;
};

struct Refusal {
  std::string line;
};

std::string needs(const std::string& option, const char* what) {
  return std::string(ProgramName) + ": " + option + " needs a value (" + what + ")";
}

std::string badValue(const std::string& option, const char* expected, const std::string& got) {
  // Someone who typed a hexadecimal number is told that the notation is the trouble, since the
  // plain "expected" text could leave them puzzled.
  const char* how = looksHexadecimal(got) ? " in decimal (hexadecimal is not taken)" : "";
  return std::string(ProgramName) + ": " + option + ": expected " + expected + how + ", got " + inQuotes(got);
}

// An empty commandLine is what marks a refusal, so callers must return this result at once and not
// go on parsing.
ParseResult refuse(std::string line) { return ParseResult{std::nullopt, std::move(line)}; }

// A store value as a person writes one: an optional minus and decimal digits, nothing else
// (no sign "+", no spaces, no "0x"), within 32 bits.
std::optional<std::int32_t> parseStoreValue(const std::string& text) {
  // Index of the first digit: 1 after a minus, otherwise 0. An empty text and a lone "-" both have
  // a size equal to it and are refused on the next line.
  const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digitsFrom || text.size() - digitsFrom > 11) return std::nullopt;
  for (std::size_t i = digitsFrom; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  // At most 11 digits are left by now, and 99999999999 fits a long long, so stoll neither throws
  // nor overflows. The 32-bit limit is tested on the wide value, before the cast: 2147483647 is
  // taken, 2147483648 is not.
  const long long value = std::stoll(text);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The first control byte of `key` (below 0x20, or 0x7f) and where it is, counted from 1.
std::optional<std::pair<unsigned char, std::size_t>> firstControlByte(const std::string& key) {
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Where char is signed, a byte of 0x80 or above, as in UTF-8 text, would be negative and pass
    // for a control byte; the cast prevents that.
    const auto byte = static_cast<unsigned char>(key[i]);
    // For a key of "a", newline, "b" this gives 0x0a at position 2.
    if (byte < 0x20 || byte == 0x7f) return std::pair{byte, i + 1};
  }
  return std::nullopt;
}

// Collects the words first and checks them afterwards, so --store may stand before, between or
// after them. The caller has already consumed the word "store".
ParseResult parseStore(ArgumentCursor& cursor) {
  CommandLine line;
  line.kind = CommandLine::Kind::Store;
  StoreCommand& command = line.store;
  std::vector<std::string> words;
  while (!cursor.done()) {
    std::string argument = cursor.next();
    if (argument == "--") {
      // Everything after it is a word: a key that begins with "-" can be named.
      while (!cursor.done()) words.push_back(cursor.nextAsGiven());
    } else if (argument == "--store") {
      auto value = cursor.takeValue();
      // A repeated --store replaces the earlier path.
      if (!value || value->empty()) return refuse(needs("--store", "the store file"));
      command.storePath = *value;
    } else if (argument == "--help" || argument == "-h") {
      // Help ends the parse where it stands: "store --help --bad" shows the help, while "store
      // --bad --help" is refused because the bad option is met first.
      line.kind = CommandLine::Kind::Help;
      return ParseResult{line, {}};
    } else if (argument.rfind("-", 0) == 0 && argument.size() > 1 && !looksNegative(argument)) {
      // For "--bad=1" the message quotes only "--bad", since next() has cut the value off. A lone
      // "-" and arguments such as "-5" do not come here but count as words.
      return refuse(std::string(ProgramName) + ": store: unknown option " + inQuotes(argument) +
                    " (signrunner --help lists the options)");
    } else {
      // The word is unaltered: next() cuts only arguments beginning with "--", and the branches
      // above have dealt with those.
      words.push_back(argument);
    }
  }
  const std::string usage = "store list|get KEY|set KEY VALUE|delete KEY|reset [--store PATH]";
  if (words.empty()) return refuse(std::string(ProgramName) + ": store needs a command: " + usage);
  // A reference into `words`, which must therefore not grow from here on.
  const std::string& verb = words[0];
  // One row for each verb; `wordCount` includes the verb itself, so "set KEY VALUE" is 3. A new
  // verb needs a row here and a place in the usage text above.
  struct Shape {
    const char* name;
    StoreVerb verb;
    std::size_t wordCount;
  };
  const Shape shapes[] = {{"list", StoreVerb::List, 1}, {"get", StoreVerb::Get, 2}, {"set", StoreVerb::Set, 3},
                          {"delete", StoreVerb::Delete, 2}, {"reset", StoreVerb::Reset, 1}};
  const Shape* shape = nullptr;
  for (const Shape& s : shapes)
    if (verb == s.name) shape = &s;
  if (!shape) return refuse(std::string(ProgramName) + ": store: unknown command " + inQuotes(verb) + " (expected " + usage + ")");
  if (words.size() != shape->wordCount) {
    // The first surplus word is the one named: "get a b" has 3 words where 2 are due, so words[2],
    // "b", is quoted.
    if (words.size() > shape->wordCount)
      return refuse(std::string(ProgramName) + ": store " + verb + ": unexpected argument " +
                    inQuotes(words[shape->wordCount]));
    // Too few words can only mean get, set or delete, because list and reset need just the verb
    // and an empty list was refused earlier. "set a" is told it needs both KEY and VALUE.
    return refuse(std::string(ProgramName) + ": store " + verb + " needs " +
                  (shape->verb == StoreVerb::Set ? "KEY VALUE" : "KEY"));
  }
  command.verb = shape->verb;
  if (words.size() > 1) {
    command.key = words[1];
    // "signrunner store get ''" passes the word count, as an empty argument is still a word, so it
    // has to be caught here.
    if (command.key.empty()) return refuse(std::string(ProgramName) + ": store " + verb + ": the key is empty");
  }
  if (shape->verb == StoreVerb::Set) {
    // A key with a newline or an escape byte would list as two lines or move the terminal.
    // (Deleting such a key, stored by an older version, stays possible.)
    if (auto control = firstControlByte(command.key)) {
      // "0x", two digits and the closing null take 5 of the 8 bytes, enough for any byte value.
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", control->first);
      // The key goes through printableStoreKey() so that the refusal does not send the control
      // byte to the terminal itself.
      return refuse(std::string(ProgramName) + ": store set: the key " + inQuotes(printableStoreKey(command.key)) +
                    " holds the control byte " + hex + " at byte " + std::to_string(control->second) +
                    "; keys are printable text");
    }
    // words[2] exists because the word count for set was checked to be 3. The key is judged before
    // the value, so with both wrong the message is about the key.
    auto value = parseStoreValue(words[2]);
    if (!value)
      return refuse(badValue("store set " + printableStoreKey(command.key), "a 32-bit decimal integer", words[2]));
    command.value = *value;
  }
  return ParseResult{line, {}};
}

}  // namespace

// "store" is a subcommand only as the first argument; after an option, as in "--bot store", it is
// refused as an unexpected argument.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
  ArgumentCursor cursor(arguments);
  if (!arguments.empty() && arguments[0] == "store") {
    // Steps past "store" itself, so that parseStore() finds the verb as its first word.
    cursor.next();
    return parseStore(cursor);
  }
  CommandLine line;
  PlayOptions& o = line.play;
  while (!cursor.done()) {
    const std::string option = cursor.next();
    // Sets a switch and returns nothing, or returns the refusal when a value is attached:
    // "--bot=yes" is refused. Its result goes through `failure`, since a return inside the lambda
    // does not leave parseCommandLine().
    auto flag = [&](bool& target) -> std::optional<ParseResult> {
      if (cursor.hasInlineValue()) return refuse(std::string(ProgramName) + ": " + option + " takes no value");
      target = true;
      return std::nullopt;
    };
    std::optional<ParseResult> failure;
    // As in parseStore(), options read so far are checked before help is reached and those after
    // it are not looked at.
    if (option == "--help" || option == "-h") {
      line.kind = CommandLine::Kind::Help;
      return ParseResult{line, {}};
    } else if (option == "--headless") {
      failure = flag(o.headless);
    } else if (option == "--bot") {
      failure = flag(o.bot);
    } else if (option == "--trace") {
      failure = flag(o.trace);
    } else if (option == "--store" || option == "--input" || option == "--log" || option == "--summary" ||
               option == "--record") {
      // The five file options share this branch. In the chain below, recordPath is what remains
      // when no other name matches, so an option added to the condition needs its own arm or its
      // path would land there.
      auto value = cursor.takeValue();
      if (!value || value->empty()) return refuse(needs(option, "a file path"));
      (option == "--store"     ? o.storePath
       : option == "--input"   ? o.inputPath
       : option == "--log"     ? o.logPath
       : option == "--summary" ? o.summaryPath
                               : o.recordPath) = *value;
    } else if (option == "--theme") {
      auto value = cursor.takeValue();
      // needs() copies the text into its result within this same expression, so the pointer from
      // c_str() does not have to live longer.
      if (!value) return refuse(needs(option, game::validGameNames().c_str()));
      // An unknown name leaves the theme empty, which the next test turns into a refusal, so a
      // CommandLine that is returned holds no failed theme.
      o.theme = game::gameNameFromText(*value);
      if (!o.theme)
        return refuse(std::string(ProgramName) + ": --theme: unknown theme " + inQuotes(*value) +
                      "; valid themes: " + game::validGameNames());
    } else if (option == "--seed") {
      auto value = cursor.takeValue();
      if (!value) return refuse(needs(option, "a whole number"));
      auto seed = parseWholeNumber(*value);
      // The sign is tested before the cast below, which would turn -1 into the largest 64-bit
      // value instead of failing.
      if (!seed || *seed < 0) return refuse(badValue(option, "a whole number from 0", *value));
      o.seed = static_cast<std::uint64_t>(*seed);
      o.seedGiven = true;
    } else if (option == "--dt") {
      auto value = cursor.takeValue();
      if (!value) return refuse(needs(option, "seconds"));
      // The range is checked on the float the clock will count, not on the double read.
      auto dt = parseDecimal(*value);
      // Text that cannot be read becomes 0 here only to give the variable a value; the `!dt` test
      // refuses it.
      const float frameSeconds = dt ? static_cast<float>(*dt) : 0.0f;
      // The negated comparison is deliberate in effect: a NaN fails every comparison, so `!(x >=
      // limit)` refuses it where `x < limit` would let it through.
      if (!dt || !(frameSeconds >= ShortestFrameSeconds) || frameSeconds > Clock::MaxFrameSeconds)
        return refuse(badValue(option, "seconds from 0.0001 to 0.333 (the longest frame)", *value));
      o.frameSeconds = frameSeconds;
      o.frameSecondsGiven = true;
    } else if (option == "--seconds") {
      auto value = cursor.takeValue();
      if (!value) return refuse(needs(option, "seconds of game time"));
      auto seconds = parseDecimal(*value);
      // 0 is accepted and differs from leaving the option out, which keeps `seconds` empty.
      if (!seconds || *seconds < 0) return refuse(badValue(option, "seconds of game time, 0 or more", *value));
      o.seconds = *seconds;
    } else if (option == "--levels") {
      auto value = cursor.takeValue();
      if (!value) return refuse(needs(option, "a number of levels"));
      auto levels = parseWholeNumber(*value);
      // The upper limit protects the cast to int below: 3000000000 is refused where int has 32
      // bits, not wrapped to another number.
      if (!levels || *levels < 1 || *levels > std::numeric_limits<int>::max())
        return refuse(badValue(option, "a number of levels, 1 or more", *value));
      o.levelCount = static_cast<int>(*levels);
    } else if (option == "--size") {
      auto value = cursor.takeValue();
      if (!value || value->empty()) return refuse(needs(option, "WIDTHxHEIGHT, for example 540x960"));
      // Only emptiness is tested here; a malformed size such as "wide" is still accepted by the
      // parser.
      o.windowSize = *value;
    } else if (option == "--screenshot") {
      auto value = cursor.takeValue();
      if (!value || value->empty()) return refuse(needs(option, "SECONDS:FILE, for example 2.5:start.png"));
      // Each use adds an entry, in the order given, whereas repeating an option that holds one
      // value replaces it. The text is not split into time and file here.
      o.screenshots.push_back(*value);
    } else if (option.rfind("-", 0) == 0) {
      // Anything else with a leading dash ends here, including a lone "-", "-5" and "--", which
      // the store subcommand accepts.
      return refuse(std::string(ProgramName) + ": unknown option " + inQuotes(option) +
                    " (signrunner --help lists the options)");
    } else {
      return refuse(std::string(ProgramName) + ": unexpected argument " + inQuotes(option) +
                    " (signrunner --help lists the options)");
    }
    // Reached with a refusal only from the switches; the options that take a value return theirs
    // directly.
    if (failure) return *failure;
  }
  return ParseResult{line, {}};
}

// A raw string, so quotes and backslashes stand as typed, and it ends only at a closing
// parenthesis followed by HELP and a quote. The text repeats defaults and limits held elsewhere,
// such as seed 1, 1/60 s and 0.0001 s, so a change to PlayOptions or to a check above has to be
// made here as well.
std::string helpText() {
  return R"HELP(signrunner: the Sign Runner game.

Usage:
  signrunner [--headless] [--store PATH] [--theme tenvar|brakka] [--seed N] [--dt SECONDS]
             [--seconds S] [--input FILE] [--record FILE] [--bot] [--levels N] [--log FILE] [--trace]
             [--summary FILE] [--size WxH] [--screenshot T:FILE]...
  signrunner store list|get KEY|set KEY VALUE|delete KEY|reset [--store PATH]
  signrunner --help

Playing:
  --headless        No window and no audio device: fixed frame times, as tests run. Without
                    it the game opens a window (resizable; a minimised or unfocused window
                    pauses the game and its sound) and plays at the real frame time; with
                    no display (DISPLAY and WAYLAND_DISPLAY unset), or in a build without
                    the desktop backend, it says so in the log and runs headless.
                    In the window: the left mouse button or a finger is the pointer; the
                    arrow keys or A and D steer; 1, 2, 3 press the sign buttons; space taps
                    the tap panel; Enter presses start, next level or replay; Escape quits.
  --store PATH      The progress store file (SQLite). Default: the per-user data folder,
                    $XDG_DATA_HOME/signrunner/progress.db or ~/.local/share/signrunner/progress.db.
                    A running game holds the file; a second game on it is refused.
  --theme NAME      The character theme: tenvar or brakka. Default: the "theme" of
                    assets/game_settings.json.
  --seed N          The random seed, a whole number from 0 (default 1). A seed and a frame
                    time reproduce a run exactly.
  --dt SECONDS      The fixed frame time (default 1/60 s; from 0.0001 s to 1/3 s). A window
                    keeps it when it is given, or with --input or --screenshot, so a
                    scripted run plays and is photographed as it would run headless.
  --seconds S       Stop after S seconds of game time (at the frame end nearest to S).
  --levels N        Stop after N levels have ended, won (the end-level panel shown) or
                    failed (the failed panel shown).
                    With neither --seconds nor --levels, the run stops once the input script
                    is used up and the game waits for a button (the start panel, a failed or
                    an end-level panel). Without --seconds (also with --levels) a headless
                    run stops after 300 s of game time at the latest.
  --input FILE      Scripted input, one event a line (see below).
  --record FILE     Write every input of the run (the window's, the autoplayer's, the
                    script's) to FILE as an input script that --input plays back to the
                    same summary.
  --bot             Play with the autoplayer: it steers, takes doors and gems, opens colour
                    walls, answers the signs, fights the final enemy and presses start,
                    next level and replay, all through the pointer as a person would. In
                    the window it plays until the window closes. Headless, without
                    --seconds or --levels, it plays as many levels as the build ships
                    (from the stored level on) and stops; with --levels its run may take
                    300 s of game time for each level.
  --log FILE        Where the log lines go (default: standard output). Each line starts
                    with the game time in seconds.
  --trace           Also log what the engine does: "scene: loaded N (file)", "ui: shown",
                    "ui: hidden" and "ui: removed" for panels and buttons, "ui: pressed" for
                    button presses, "audio: play" for clips played, "store: set KEY = VALUE"
                    and "store: delete KEY" for store writes, the script's taps, and the
                    track's "gem: taken", "wall: colour", "wall: button ... pressed",
                    "wall: opened", "obstacle: killed the player" and "wall: killed the
                    player" lines.
  --summary FILE    At exit, write a JSON object: scene (active scene index), level (the game
                    manager's level number), gems (the bank), levelGems (gems of this level),
                    gemsCollected (gems taken in this level), wallsOpened (colour walls of
                    this level that opened), kickLevel, frames, gameTime, levelsWon,
                    levelsFailed, playerKilled, theme (the game manager's), player (the
                    character's world x, y, z in metres and its yaw in degrees, negative when
                    turned left), container (the track container's world x, y, z) and store
                    (every stored key and value), and stateHash (16 hex digits: the same
                    script and seed give the same value on every build). level, gems,
                    levelGems, gemsCollected, wallsOpened, playerKilled and theme are null
                    when no level is loaded; player and container when the level has none.
                    stopReason says why the run stopped, as the log's last line does.
  --size WxH        The window's size in points (default 540x960, portrait; each side 64
                    to 8192).
  --screenshot T:FILE
                    Write the frame shown at game time T (the first frame that ends at or
                    after T) to FILE as a PNG. May be given many times. Window only.
  --help            This text.

Input script (--input): one event a line; '#' starts a comment. Each line is a game time in
seconds and a verb; an event happens in the first frame that ends at or after its time.
  T button OPERATION [ARG]   press the visible UI button bound to OPERATION (with ARG, an
                             integer, number, true/false or text, the button's argument):
                             OnStartGamePanelClicked, OnUpgradeKickButtonClicked, Replay,
                             NextLevel, AttackButton 2, OnTap. The press is a tap of the
                             pointer on a part of the button that nothing covers, so it
                             reaches the button as a finger would. With no such button
                             visible (or the pointer held by the script) the press is skipped
                             and the log says so in a line beginning "input: ".
  T down X Y | T move X Y    the primary pointer pressed or moved; X and Y from 0 to 1 across
                             the screen, 0 0 the top left
  T up                       the primary pointer released
  T drag X1 X2 SECONDS       press at (X1, 0.7), move evenly to (X2, 0.7) over SECONDS, release
  T swipe DIRECTION          a swipe (Left, Right, Up or Down) that every listening swipe
                             detector reports, without moving the pointer
  T swipe-cancel             an abandoned stroke, reported the same way
  T key KEY                  a key pressing its button as in the window: 1, 2, 3, space or Enter
  T steer VALUE              the steering keys' reading from then on: -1 left, 0, 1 right
  T screen W H               the screen is W x H pixels from then on
  T frames S S*N ...         the times of the next frames (S*N: N frames of S seconds); a
                             headless run plays each frame for its time, then the frame time
X and Y may also be screen pixels, written "540px". Before the first event, header lines may
set the run up: seed N, theme NAME, frame-time SECONDS, screen W H (each once; an option on
the command line wins over its header line). --record FILE writes a run's input in this form,
header included; --input FILE plays it back to the same summary.
Numbers are decimal; times never go back from one line to the next and stay within 1e6 s.
A malformed line (and a button line naming an operation no component has) stops the run
before it starts, with a message naming the file, line and column.

The store:
  signrunner store list             every key and value, one "KEY VALUE" a line (a control
                                    byte in a key shows as \xNN)
  signrunner store get KEY          the value of KEY (exit 1 when absent)
  signrunner store set KEY VALUE    store a 32-bit integer, written in decimal digits with an
                                    optional "-"; the key is printable text
  signrunner store delete KEY       remove KEY
  signrunner store reset            remove every key
  "--" ends the options: signrunner store set -- -odd-key 3.
  list and get only read. set, delete and reset refuse (exit 1) while a game runs on the file,
  and on a file that is not a store of this game.

Environment:
  SIGNRUNNER_ASSETS            the assets folder (default: the source tree's assets/).
  SIGNRUNNER_FIRST_FRAME_MARK  a file to write one line to: the wall-clock seconds at which
                               the first frame was done (headless) or shown (a window).

Exit status: 0 done; 1 the store is in use, a file cannot be read or written, a scene the
game asked for was refused (said on standard error; a window shows it until closed), or a
store key is absent; 2 a bad command line or input script.
)HELP";
}

}  // namespace sr::app

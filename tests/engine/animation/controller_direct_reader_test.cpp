// State machines read straight from their text: the same machine as the document's reader
// builds, bit for bit, for every shipped file and for members in any order; the same files
// refused, with the document's message, for hand-made faults and for every one-byte damage
// of a small machine.
#include "engine/animation/animation_controller_direct_reader.h"
#include "engine/animation/animation_controller_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

// Every field of a machine, floats as their exact bits, so that two machines compare as text
// and a difference shows where it is.
std::string describe(const AnimationController& c) {
  std::ostringstream out;
  // Shared by each call of number below, which hands back a std::string copy. Returning the buffer
  // itself would let a statement with several calls, such as the four numbers of a pose key, print
  // the last one over and over.
  char bits[64];
  const auto number = [&](float v) {
    // Widening a float to double is exact and %a writes its binary value without rounding, so two
    // floats one bit apart give different texts. 0.0 and -0.0, which compare equal with ==, differ
    // here as well.
    std::snprintf(bits, sizeof bits, "%a", static_cast<double>(v));
    return std::string(bits) + (std::signbit(v) ? "(-)" : "");
  };
  out << "path " << c.assetPath << " default " << c.defaultState << "\n";
  // Lists are written in the order the machine holds them, so two machines with the same
  // parameters in another order do not compare equal.
  for (const AnimationParameter& p : c.parameters)
    out << "parameter " << p.name << " " << static_cast<int>(p.kind) << " " << p.defaultValue << "\n";
  for (const AnimationState& s : c.states) {
    // The curves are written as first index and count, "2+3" and not 5, so a state that points at
    // another stretch of the machine's curve list shows up even when the counts agree.
    out << "state " << s.name << " " << number(s.clip.lengthSeconds) << " loop " << s.clip.loop << " curves "
        << s.clip.firstCurve << "+" << s.clip.curveCount << "\n";
    for (const ClipEvent& e : s.clip.events) {
      // The variant's index goes in front of the value because different kinds can print alike:
      // int 1, bool true and the text "1" all come out as 1.
      out << "  event " << number(e.timeSeconds) << " " << e.operation << " kind " << e.argument.index() << " ";
      // get_if gives null for every alternative but the one held, so at most one of these four
      // lines writes a value.
      if (const int* i = std::get_if<int>(&e.argument)) out << *i;
      if (const float* f = std::get_if<float>(&e.argument)) out << number(*f);
      if (const bool* b = std::get_if<bool>(&e.argument)) out << *b;
      if (const std::string* t = std::get_if<std::string>(&e.argument)) out << *t;
      out << "\n";
    }
  }
  for (const AnimationTransition& t : c.transitions) {
    // The exit time is written even when hasExitTime is false, so both readers must leave the same
    // value in a field that was not given.
    out << "transition " << t.from << "->" << t.to << " exit " << t.hasExitTime << " " << number(t.exitTime) << " fade "
        << number(t.fadeSeconds) << " phase " << t.keepPhase << " if";
    // A transition without conditions ends in a bare "if". The order of the conditions counts in
    // the comparison.
    for (const TransitionCondition& k : t.conditions) out << " " << k.parameter << "=" << k.equals;
    out << "\n";
  }
  // This table refers to transitions by number, so it is compared as well as the transitions
  // themselves: equal transitions listed under another state, or in another order, still make the
  // texts differ. A state with no entries keeps its line, ending at the colon.
  for (std::size_t s = 0; s < c.transitionsByState.size(); ++s) {
    out << "by state " << s << ":";
    for (std::uint32_t t : c.transitionsByState[s]) out << " " << t;
    out << "\n";
  }
  for (const std::string& ch : c.channels) out << "channel " << ch << "\n";
  // Here too "firstKey+keyCount" is a range and not a sum. Together with the key list below it
  // pins down which keys belong to which curve.
  for (const PoseCurve& k : c.curves)
    out << "curve " << k.channel << " " << static_cast<int>(k.property) << " " << k.firstKey << "+" << k.keyCount << "\n";
  for (const PoseKey& k : c.keys)
    out << number(k.timeSeconds) << " " << number(k.value.x) << " " << number(k.value.y) << " " << number(k.value.z) << "\n";
  return out.str();
}

// Reads `text` both ways and checks they agree: the direct reader takes exactly the files the
// document's reader takes and builds the same machine from them, and the text's reader, which
// refuses through the document, refuses with the document's own message.
void expectBothReadersAgree(const std::string& text, const std::string& label) {
  // Both the document and the text's reader get this same name. It has to be the same one, since
  // messages carry the file name and are compared as whole strings further down.
  const std::string fileName = "assets/animations/x.json";
  std::string documentError;
  std::unique_ptr<AnimationController> fromDocument;
  // fromDocument stays null whether the text fails to parse or parses and then fails the machine's
  // checks. In both cases documentError is where the reason goes, so the rest of the function need
  // not tell the two apart.
  if (std::optional<JsonDocument> document = JsonDocument::parse(text, fileName, &documentError))
    fromDocument = readAnimationController(*document, "animations/x.json", documentError);

  AnimationController direct;
  // The direct reader is given no path, and describe writes the path first, so it is set by hand
  // to the one the document's reader receives.
  direct.assetPath = "animations/x.json";
  const bool directRead = readAnimationControllerDirect(text, direct);
  // A failed ASSERT leaves only this function, not the test that called it. Callers that loop have
  // to ask for the fatal failure themselves.
  ASSERT_EQ(directRead, fromDocument != nullptr) << label << "\n" << documentError << "\n" << text;

  std::string textError;
  std::unique_ptr<AnimationController> fromText = readAnimationControllerText(text, fileName, "animations/x.json", textError);
  // Fatal because fromText is dereferenced below whenever the document's reader built a machine.
  ASSERT_EQ(fromText != nullptr, fromDocument != nullptr) << label;
  // Compared for accepted texts too, so a message left behind by only one of the readers is a
  // failure even when both built a machine.
  EXPECT_EQ(textError, documentError) << label;
  // After a refusal only the verdict and the message count. What the direct reader has put into
  // its machine by then is not looked at.
  if (fromDocument) {
    const std::string expected = describe(*fromDocument);
    EXPECT_EQ(describe(direct), expected) << label;
    EXPECT_EQ(describe(*fromText), expected) << label;
  }
}

TEST(ControllerDirectReader, EveryShippedMachineIsBuiltAsTheDocumentBuildsIt) {
  const std::filesystem::path folder = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets" / "animations";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    // Binary, so that the bytes reach the readers as they are on disk; text mode would turn CR LF
    // into LF on Windows.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    AnimationController direct;
    // Needed besides the comparison below, which is also content when both readers refuse a file.
    // A shipped machine has to be accepted.
    ASSERT_TRUE(readAnimationControllerDirect(text.str(), direct)) << entry.path();
    EXPECT_FALSE(direct.keys.empty()) << entry.path();
    expectBothReadersAgree(text.str(), entry.path().string());
    ++files;
  }
  // Without this an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(files, 1) << "no state machine under " << folder;
}

struct Variant {
  const char* name;
  const char* text;
  // The verdict expected of the document's reader. The direct reader is then held to the same one
  // through the comparison.
  bool accepted;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as the bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class ControllerVariants : public ::testing::TestWithParam<Variant> {};

TEST_P(ControllerVariants, BothReadersAgree) {
  const Variant& v = GetParam();
  std::string error;
  std::optional<JsonDocument> document = JsonDocument::parse(v.text, "x.json", &error);
  // The && keeps the reader from touching an empty optional when parsing fails. The machine it
  // returns is only tested for null and dropped, as the comparison below reads the text afresh.
  const bool accepted = document && readAnimationController(*document, "x", error);
  ASSERT_EQ(accepted, v.accepted) << error;  // the case tests what it says it tests
  expectBothReadersAgree(v.text, v.name);
}

// Members whose checks need another member (key and event times the clip's length, transitions
// the states and parameters) come before it here, and curves come in another order than the
// machine keeps them.
const Variant variants[] = {
    {"MembersInAnyOrder", R"({
      "transitions": [{"conditions": [{"equals": false, "parameter": "Run"}], "to": "Idle", "from": "Run", "fadeSeconds": 0.25},
                      {"to": "Run", "keepPhase": true, "exitTime": 2, "from": "Idle"},
                      {"to": "Hit", "conditions": [{"parameter": "Hit"}], "anyState": true}],
      "states": [
        {"clip": {"tracks": [{"scale": [[0, 1, 1, 1]], "rotation": [[0, 5, 0, 0], [0.5, 10, 0, 0]],
                              "position": [[0.25, 0, 1, 0]], "path": "Body/Arm"},
                             {"path": "", "rotation": [[1, 0, 90, 0]]},
                             {"path": "Body/Arm", "position": [[0, 0, 2, 0]]}],
                  "events": [{"operation": "Step", "timeSeconds": 0.75, "argument": "left"},
                             {"timeSeconds": 0.25, "argument": -3, "operation": "Step"},
                             {"timeSeconds": 0.25, "argument": 0.5, "operation": "Land"}],
                  "loop": true, "lengthSeconds": 1}, "name": "Idle"},
        {"name": "Run", "clip": {"lengthSeconds": 0.8, "events": [{"timeSeconds": 0, "operation": "Go", "argument": true}]}},
        {"name": "Hit", "clip": {"lengthSeconds": 0.5}}],
      "parameters": [{"type": "bool", "default": true, "name": "Run"}, {"name": "Hit", "type": "trigger"}],
      "defaultState": "Run"})",
     true},
    {"TextsWithEscapesAndCommentsAndAByteOrderMark",
     "\xEF\xBB\xBF// a comment\n{\"defaultState\": \"Ru\\u006e\", /* states: */ \"states\": [\n"
     "{\"name\": \"Run\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [{\"path\": \"K\\u00f6rper\\/Arm\", "
     "\"rotation\": [[0, 0, 0, 0]]}, {\"path\": \"K\xC3\xB6rper/Arm\", \"scale\": [[0, 2, 2, 2]]}],\n"
     "\"events\": [{\"timeSeconds\": 0.5, \"operation\": \"Say\", \"argument\": \"\\\"hi\\\"\\n\"}]}}]}\r\n",
     true},
    {"NumbersOfEveryKind", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1e1,
      "tracks": [{"path": "P", "position": [[0, -0, -0.0, 18446744073709551615], [1, 2.5E-1, -1e-7, 3.4028234e38],
                                             [2.0, 123456789012345678901234567890, 0.1234567890123456789, -9223372036854775808]]}],
      "events": [{"timeSeconds": 1, "operation": "Big", "argument": 2147483647}, {"timeSeconds": 1, "operation": "Small", "argument": -2147483648},
                 {"timeSeconds": 1, "operation": "Whole", "argument": 1.0}, {"timeSeconds": 1, "operation": "Wraps", "argument": 18446744073709551615}]}}],
      "transitions": [{"from": "A", "to": "A", "exitTime": 0}]})",
     true},
    {"AKeyAfterTheEndBeforeTheLength", R"({"defaultState": "A", "states": [{"name": "A", "clip": {
      "tracks": [{"path": "P", "rotation": [[0, 0, 0, 0], [1.5, 0, 0, 0]]}], "lengthSeconds": 1}}]})", false},
    {"AnEventAfterTheEndBeforeTheLength", R"({"defaultState": "A", "states": [{"name": "A", "clip": {
      "events": [{"timeSeconds": 1.01, "operation": "Late"}], "lengthSeconds": 1}}]})", false},
    {"ATransitionBeforeAStateItLacks", R"({"transitions": [{"from": "A", "to": "B", "exitTime": 1}],
      "defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}]})", false},
    {"AConditionBeforeTheParameterOfAnotherKind", R"({"transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Hit", "equals": true}]}],
      "defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}], "parameters": [{"name": "Hit", "type": "trigger"}]})", false},
    {"ATriggerDefaultBeforeItsType", R"({"parameters": [{"default": false, "name": "Hit", "type": "trigger"}],
      "defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}]})", false},
    {"TheSecondStateOfOneNameBeforeItsClip", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}},
      {"clip": {"lengthSeconds": 1}, "name": "A"}]})", false},
    {"ADuplicateKeyInATrack", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "tracks": [{"path": "P", "rotation": [[0, 0, 0, 0]], "rotation": [[0, 1, 0, 0]]}]}}]})", false},
    {"ATrackWithAPathOnly", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "tracks": [{"path": "P"}]}}]})", false},
    {"FromAndAnyStateTogether", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}],
      "transitions": [{"from": "A", "anyState": true, "to": "A", "exitTime": 1}]})", false},
    {"ANullArgument", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "events": [{"timeSeconds": 0, "operation": "Go", "argument": null}]}}]})", false},
    {"AnArgumentBeyondAnInt", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "events": [{"timeSeconds": 0, "operation": "Go", "argument": 2147483648}]}}]})", false},
    {"AKeyOfFiveNumbers", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "tracks": [{"path": "P", "scale": [[0, 1, 1, 1, 1]]}]}}]})", false},
    {"AnEmptyKeyList", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,
      "tracks": [{"path": "P", "scale": []}]}}]})", false},
    {"ATrailingComma", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1,}}]})", false},
    {"ASecondDocument", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}]} {})", false},
    {"AnUnclosedComment", R"({"defaultState": "A", "states": [{"name": "A", "clip": {"lengthSeconds": 1}}]} /*/)", false},
    {"InvalidUtf8InAName", "{\"defaultState\": \"A\xC3\", \"states\": [{\"name\": \"A\xC3\", \"clip\": {\"lengthSeconds\": 1}}]}", false},
    {"ALoneLowSurrogate", R"({"defaultState": "\udc00", "states": [{"name": "\udc00", "clip": {"lengthSeconds": 1}}]})", false},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerVariants, ::testing::ValuesIn(variants),
                         [](const ::testing::TestParamInfo<Variant>& v) { return std::string(v.param.name); });

// A small machine with every kind of member, damaged one byte at a time in every place: cut,
// doubled, or replaced by a character that changes what JSON means there (the spaces before
// some closing brackets become trailing commas).
TEST(ControllerDirectReader, EveryOneByteDamageIsReadAsTheDocumentReadsIt) {
  const std::string machine = R"({"parameters": [{"name": "Run", "type": "bool", "default": true},
 {"name": "Hit", "type": "trigger"}], "defaultState": "Idle", // first
 "states": [{"name": "Idle", "clip": {"lengthSeconds": 1.5, "loop": true,
  "events": [{"timeSeconds": 0.5, "operation": "Step", "argument": 10 }, {"timeSeconds": 0, "operation": "Go", "argument": "a"} ],
  "tracks": [{"path": "Arm", "position": [[0, 1, 2, 3], [1.5, -4, 5e1, 6 ]], "scale": [[0, 1, 1, 1]]}]}},
 {"name": "Hit", "clip": {"lengthSeconds": 2, "events": [{"timeSeconds": 2, "operation": "Land", "argument": false}]}}],
 "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Run", "equals": false}], "fadeSeconds": 0.1},
  {"anyState": true, "to": "Idle", "conditions": [{"parameter": "Hit"} ], "exitTime": 1, "keepPhase": false}]})";
  // The baseline: a disagreement here comes from the machine itself and not from any damage.
  expectBothReadersAgree(machine, "undamaged");
  // Some replacements break the JSON, while others leave it valid with another meaning: "1.5"
  // becomes "1e5" when its point turns into an e. With the cut and the doubling, each place gives
  // up to eleven texts.
  const std::string replacements = "\"}],:0e/x";
  for (std::size_t i = 0; i < machine.size(); ++i) {
    std::string cut = machine;
    // A cut inside a name leaves good JSON that fails later: "Idle" as the default state becomes
    // "Ile", which no state is called, so the refusal comes from the machine's checks and not from
    // the parser.
    cut.erase(i, 1);
    expectBothReadersAgree(cut, "cut at " + std::to_string(i));
    std::string doubled = machine;
    // Doubling can also give a text that is still accepted: the argument 10 turns into 110, and
    // both readers must then build the machine with 110.
    doubled.insert(i, 1, machine[i]);
    expectBothReadersAgree(doubled, "doubled at " + std::to_string(i));
    for (char r : replacements) {
      // Replacing a byte by itself would only repeat the undamaged text.
      if (machine[i] == r) continue;
      std::string replaced = machine;
      replaced[i] = r;
      expectBothReadersAgree(replaced, std::string("'") + r + "' at " + std::to_string(i));
    }
    // Stops after the first place where the readers disagree on accepting a text, as thousands of
    // similar failures would bury it. Differing messages or machines are non-fatal and let the
    // loop go on.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace sr::test

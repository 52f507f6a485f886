// Scene files read straight from their text: for members in any order, every form of value
// and every kind of fault, and for every one-byte damage of a small scene, the text read
// takes only what the tree's reader takes and builds the same from it, and the loaders' read
// refuses with the tree's own message.
#include "tests/support/engine_fixture.h"
#include "tests/support/object_file_check.h"

namespace sr::test {
namespace {

// Holds what both tests below share: the templates that the scene texts name, a rule on where a
// Probe may stand, and the one comparison that each text goes through. The table of variants and
// the damage test differ only in the texts they feed to expectAgree.
class ObjectTextRead : public EngineTest {
 protected:
  // Runs before each test, so the templates and the rule are in place before any text is read.
  // Nothing is written at templates/none.json, and the rows about a missing template depend on
  // that.
  void SetUp() override {
    // The child's peer names the template's own root, so every instance brings a reference that
    // has to be resolved among its own objects. The scene texts override the root under the key ""
    // and the child under "Shine"; a count of 9 given under "" stands in place of the 5 here.
    assets.write("templates/gem.json", R"({"name": "Gem", "components": [{"type": "Probe", "count": 5}],
      "children": [{"name": "Shine", "components": [{"type": "Probe", "peer": "Gem"}]}]})");
    // Two roots under "objects" make this a file to include, where gem.json has a single root and
    // is named as a template. Left refers to Right, which comes after it, so the reference can't
    // be resolved at the moment Left is read.
    assets.write("templates/group.json", R"({"objects": [
      {"name": "Left", "components": [{"type": "Probe", "target": "Right"}]},
      {"name": "Right", "position": [1, 0, 0]}]})");
    // A placement rule, so that the check after the references runs in both reads.
    engine->registry().addSceneRule<Probe>(
        [](const Probe& p) { return p.count == 13 ? std::string("a probe may not count 13") : std::string(); });
  }

  // With mustReadFromText true, a text read that gives up is a failure in itself. With false it
  // may give up, but whatever it does take must still match the tree. The label tells the cases
  // apart when one fails.
  void expectAgree(const std::string& text, bool mustReadFromText, const std::string& label) {
    // The same options go with every text, so a disagreement comes from the text and not from the
    // way it was asked for.
    const ObjectFileRead how{ObjectFileKind::Objects, Residence::Staged, true};
    expectBothReadsAgree(*engine, "scenes/x.json", text, how, mustReadFromText, label);
  }
};

struct Variant {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Null asks the test to build the deeply nested text instead, since that one is made by a loop
  // and can't stand here as a literal.
  const char* text;
  bool fromText;  // the text read must take it (false: it may give up, the tree decides)
};

// Builds a scene of `depth` objects, each the only child of the one before, with a leaf innermost.
// A depth of 1 gives {"objects": [{"name": "N", "children": [{"name": "Leaf"}]}]}. Each level
// opens an object and an array, so 120 levels nest 243 brackets deep: 240, two for the file's own
// and one for the leaf.
std::string nestedChildren(int depth) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
  text += "{\"name\": \"Leaf\"}";
  // Closes the children array and then its object, as many times as the loop above opened them; a
  // different count would leave the text malformed and test the wrong thing.
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Each row is a whole file. A new row that the text read should handle needs true, or its giving
// up would pass unnoticed. Several rows stand on either side of a limit: layer 31 is taken and 32
// refused, count 2147483647 is taken and 2147483648 refused. Rows that need a raw byte or a real
// line break use ordinary literals, because a raw string would keep \xFF as four characters.
const Variant variants[] = {
    // Taken from the text.
    {"EveryKey", R"({"objects": [{"name": "A", "tag": "T", "layer": 31, "active": false, "position": [1, 2, 3],
      "rotation": [10, 20, 30], "scale": [1, 2, 3], "components": [{"type": "Probe", "enabled": false, "number": 2.5,
      "count": -7, "flag": true, "label": "L", "offset": [0, 1, 2], "tint": [0.5, 0.25, 1], "target": "A",
      "peer": "A", "targets": ["A", null], "prefab": null}], "children": [{"name": "B"}]}]})", true},
    {"MembersInAnyOrder", R"({"objects": [{"children": [{"name": "B", "components": [{"peer": "A/B", "type": "Probe"}]}],
      "components": [{"label": "z", "type": "Probe", "count": 1}], "position": [4, 5, 6], "name": "A", "layer": 2}]})", true},
    {"InstanceWithTemplateLast", R"({"objects": [{"overrides": {"Shine": {"Probe": {"number": 3}}, "": {"Probe": {"count": 9}}},
      "name": "G", "components": [{"type": "Probe", "label": "added"}], "children": [{"name": "Under"}],
      "template": "templates/gem.json", "position": [0, 1, 0]}]})", true},
    {"IncludeWithOverrides", R"({"objects": [{"overrides": {"Right": {}, "Left": {"Probe": {"label": "over"}}},
      "include": "templates/group.json"}, {"name": "After", "components": [{"type": "Probe", "target": "Left"}]}]})", true},
    {"ReferencesForwardBackAndIntoCopies", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "target": "Z/Gem/Shine", "targets": ["Z", "A", "Z/Gem"], "peer": "Z/Gem"}]},
      {"name": "Z", "children": [{"template": "templates/gem.json"}]}]})", true},
    {"TemplateAsAField", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "prefab": {"template": "templates/gem.json"}}]}]})", true},
    {"EscapesAndCharactersBeyondAscii", R"({"objects": [{"name": "Caf\u00e9 \"\u00fc\" ☕", "tag": "a\\b\/c\n\t",
      "components": [{"type": "Probe", "label": "\ud83d\ude00 smile"}]}]})", true},
    {"NumberForms", R"({"objects": [{"name": "A", "scale": 2, "position": [-0, -0.0, 1E2],
      "components": [{"type": "Probe", "number": -0.0, "count": 2147483647, "offset": [2.5e-1, 3, 1e-45],
      "tint": "#ff8000aa"}]}, {"name": "B", "scale": -0.5, "components": [{"type": "Probe", "number": 3,
      "count": -2147483648, "tint": [1, 0, 0.5, 0.25], "offset": [3.4028234e38, -3.4028234e38, 0]}]}]})", true},
    {"CommentsAndByteOrderMark", "\xEF\xBB\xBF// a scene\n{/* a */\"objects\" /* b */: [ // c\n {\"name\": /* d */ \"A\","
     " // e\n \"position\": [1, /* f */ 2, 3]}\r\n] /* g */ } // h", true},
    // Taken by the tree; the text read may give up on it.
    {"KeyWrittenWithAnEscape", R"({"objects": [{"n\u0061me": "A"}]})", false},
    {"ChildrenBeyondTheTextReadsDepth", nullptr, false},
    // Refused.
    {"CountNotWhole", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})", false},
    {"CountBeyondInt", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 2147483648}]}]})", false},
    {"CountOfThirtyDigits", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "count": 123456789012345678901234567890}]}]})", false},
    {"NumberBeyondFloat", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 3.5e38}]}]})", false},
    {"NumberBeyondDouble", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1e400}]}]})", false},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1}]}]})", false},
    {"UnknownKey", R"({"objects": [{"name": "A", "colour": 1}]})", false},
    {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", false},
    {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", false},
    {"EnabledNotABool", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": 1}]}]})", false},
    {"DuplicateField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1, "count": 2}]}]})", false},
    {"DuplicateKey", R"({"objects": [{"name": "A", "position": [0, 0, 0], "name": "B"}]})", false},
    {"DuplicateTemplateKey", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "prefab": {"template": "templates/gem.json", "template": "templates/gem.json"}}]}]})", false},
    {"TemplateFieldWithMore", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "prefab": {"template": "templates/gem.json", "name": "x"}}]}]})", false},
    {"MissingTemplateAsAField", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "prefab": {"template": "templates/none.json"}}]}]})", false},
    {"ReferenceToNobody", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Nobody"}]}]})", false},
    {"ReferenceToAnObjectWithoutTheComponent", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
      "peer": "B"}]}, {"name": "B"}]})", false},
    {"PlacementRuleBroken", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe",
      "count": 13}]}]}]})", false},
    {"PlacementRuleBrokenInsideAnInstance", R"({"objects": [{"template": "templates/gem.json",
      "overrides": {"": {"Probe": {"count": 13}}}}]})", false},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})", false},
    {"NameWithASlash", R"({"objects": [{"name": "A/B"}]})", false},
    {"EmptyName", R"({"objects": [{"name": ""}]})", false},
    {"ChildWithoutName", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})", false},
    {"IncludeAsAChild", R"({"objects": [{"name": "A", "children": [{"include": "templates/group.json"}]}]})", false},
    {"IncludeWithMore", R"({"objects": [{"include": "templates/group.json", "name": "x"}]})", false},
    {"MissingTemplate", R"({"objects": [{"template": "templates/none.json"}]})", false},
    {"OverrideOfNoObject", R"({"objects": [{"template": "templates/gem.json", "overrides": {"Nope": {}}}]})", false},
    {"OverrideOfNoComponent", R"({"objects": [{"template": "templates/gem.json",
      "overrides": {"": {"EarlyProbe": {}}}}]})", false},
    {"OverrideNotAnObject", R"({"objects": [{"template": "templates/gem.json", "overrides": {"": {"Probe": 1}}}]})", false},
    {"PositionOfTwo", R"({"objects": [{"name": "A", "position": [1, 2]}]})", false},
    {"PositionOfFour", R"({"objects": [{"name": "A", "position": [1, 2, 3, 4]}]})", false},
    {"ColourOfBadHex", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#ff80zz"}]}]})", false},
    {"ScaleAsText", R"({"objects": [{"name": "A", "scale": "big"}]})", false},
    {"TrailingComma", R"({"objects": [{"name": "A", "position": [1, 2, 3,]}]})", false},
    {"TrailingCommaInAnObject", R"({"objects": [{"name": "A",}]})", false},
    {"SecondDocument", R"({"objects": []} {})", false},
    {"UnclosedComment", "{\"objects\": []} /* open", false},
    {"SlashStartingNoComment", "{\"objects\": [] /}", false},
    {"InvalidUtf8", "{\"objects\": [{\"name\": \"A\xFF\"}]}", false},
    {"LoneSurrogate", R"({"objects": [{"name": "\ud800"}]})", false},
    {"LineBreakInAText", "{\"objects\": [{\"name\": \"A\nB\"}]}", false},
    {"LeadingZero", R"({"objects": [{"name": "A", "position": [01, 2, 3]}]})", false},
    {"NullAsAName", R"({"objects": [{"name": null}]})", false},
    {"UnknownWord", R"({"objects": [{"name": "A", "active": yes}]})", false},
    {"ObjectsMissing", R"({"things": []})", false},
    {"ObjectsWithMore", R"({"objects": [], "more": 1})", false},
    {"NotAnObjectFile", "[1, 2]", false},
    {"Empty", "", false},
};

// Adds only the parameter to the fixture. WithParamInterface is used because the fixture already
// derives from ::testing::Test, which TestWithParam would bring in a second time.
class ObjectTextReadVariant : public ObjectTextRead, public ::testing::WithParamInterface<Variant> {};

TEST_P(ObjectTextReadVariant, AgreesWithTheTree) {
  const Variant& v = GetParam();
  // Deeper than the text read follows, well within the tree's limit.
  const std::string text = v.text ? v.text : nestedChildren(120);
  expectAgree(text, v.fromText, v.name);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Variant's namespace.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }
// Names each case after its row, as in Cases/ObjectTextReadVariant.AgreesWithTheTree/EveryKey, so
// that one row can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectTextReadVariant, ::testing::ValuesIn(variants),
                         [](const ::testing::TestParamInfo<Variant>& v) { return std::string(v.param.name); });

// Tries each byte in turn: cut out, doubled, and replaced by each of 13 characters. That makes up
// to 15 pairs of reads per byte, so a longer scene makes the test slower in proportion.
TEST_F(ObjectTextRead, EveryOneByteDamageOfASmallSceneIsReadAsTheTreeReadsIt) {
  // Small, yet it holds a reference forward (B) and one back into an instance (A/G), an override,
  // a template as a field, a hex colour and a comment. The line breaks matter too: cutting the one
  // after the comment lets the comment swallow the whole second root.
  const std::string scene =
      "{\"objects\": [\n"
      " {\"name\": \"A\", \"position\": [1, 2.5, -3], \"components\": [{\"type\": \"Probe\", \"count\": 2,\n"
      "   \"label\": \"x\", \"peer\": \"B\", \"tint\": \"#ff8000\"}],\n"
      "  \"children\": [{\"template\": \"templates/gem.json\", \"name\": \"G\",\n"
      "   \"overrides\": {\"\": {\"Probe\": {\"number\": 1}}}}]},\n"
      " // the second root\n"
      " {\"name\": \"B\", \"scale\": 2, \"components\": [{\"type\": \"Probe\", \"target\": \"A/G\",\n"
      "   \"prefab\": {\"template\": \"templates/gem.json\"}}]}]}";
  // Must be taken from the text. Otherwise the loop below, which allows giving up, could pass with
  // a text read that never takes anything.
  expectAgree(scene, true, "undamaged");
  // Mostly characters that mean something to the reader, so that one byte can change the structure
  // and not just a value. Some results stay valid: 'e' in place of the point turns 2.5 into 2e5.
  const std::string replacements = "\"{}[],:1a/ \\e";
  for (std::size_t at = 0; at < scene.size(); ++at) {
    std::string cut = scene;
    cut.erase(at, 1);
    // False doesn't say that the text must be refused. Cutting the x out of the label leaves an
    // empty but well-formed text, which the tree may take.
    expectAgree(cut, false, "cut at " + std::to_string(at));
    std::string doubled = scene;
    // Doubling can also leave a readable scene with another value: the count 2 becomes 22, while a
    // doubled comma breaks the list.
    doubled.insert(at, 1, scene[at]);
    expectAgree(doubled, false, "doubled at " + std::to_string(at));
    for (char c : replacements) {
      // Putting the same character back would only repeat the undamaged scene.
      if (c == scene[at]) continue;
      std::string replaced = scene;
      replaced[at] = c;
      // The character and the zero-based offset are enough to rebuild the damaged text by hand.
      expectAgree(replaced, false, std::string("'") + c + "' at " + std::to_string(at));
    }
    // Stands outside the inner loop, so all damages at one offset are still reported before the
    // test stops. A failure of the undamaged scene counts as well and ends the loop after offset
    // 0.
    if (::testing::Test::HasFailure()) break;  // one damage that disagrees is enough to read
  }
}

}  // namespace
}  // namespace sr::test

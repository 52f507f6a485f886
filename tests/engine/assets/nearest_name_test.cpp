// "Did you mean": an unknown key, field or type in an asset names the known name that was
// most likely meant, and only when one is close enough to be a typo.
#include "engine/assets/nearest_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sr {
namespace {

struct NearestCase {
  const char* name;
  const char* word;
  std::vector<std::string_view> known;
  const char* expected;  // "" = no suggestion
};

class NearestNameCase : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestNameCase, SuggestsOnlyACloseName) {
  const NearestCase& c = GetParam();
  EXPECT_EQ(nearestName(c.word, c.known), c.expected) << c.word;
}

const NearestCase nearestCases[] = {
    {"MissingLetter", "maxRange", {"maxHealth", "maxRage", "rageSpeed"}, "maxRage"},
    {"ExtraLetter", "positon", {"position", "rotation", "scale"}, "position"},
    {"SwappedNeighbours", "lenghtSeconds", {"lengthSeconds", "loop"}, "lengthSeconds"},
    {"CaseOnly", "Gamemanager", {"GameManager", "UIManager"}, "GameManager"},
    {"BritishSpelling", "colour", {"color", "texture"}, "color"},
    {"ClosestOfSeveral", "sped", {"seed", "speed", "spread"}, "seed"},  // tie of one edit: first listed
    {"TwoEditsInAShortWord", "vals", {"keys", "values"}, "values"},
    {"NothingClose", "tempo", {"sampleRateHz", "volume", "loop", "seed", "layers"}, ""},
    {"ThreeEditsInAShortWordIsTooFar", "abc", {"xyz", "abcdef"}, ""},
    {"OneLetterNamesAreNeverGuessed", "a", {"b", "x"}, ""},
    {"LongNamesAllowThreeEdits", "durationSecs", {"durationSeconds"}, "durationSeconds"},
    {"FourEditsIsTooFar", "durationSec", {"durationSeconds"}, ""},
    {"NoKnownNames", "speed", {}, ""},
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, NearestNameCase, ::testing::ValuesIn(nearestCases),
                         [](const ::testing::TestParamInfo<NearestCase>& c) { return std::string(c.param.name); });

TEST(UnknownNameMessage, SuggestsTheNearestOrListsTheKnownNames) {
  EXPECT_EQ(unknownNameMessage("field", "maxRange", {"maxRage", "maxHealth"}, true),
            "unknown field \"maxRange\"; did you mean \"maxRage\"?");
  EXPECT_EQ(unknownNameMessage("key", "colour", {"name", "tag"}, true), "unknown key \"colour\" (expected one of name, tag)");
  // Every registered type would be too long a list: without a close one, nothing is added.
  EXPECT_EQ(unknownNameMessage("component type", "Nope", {"GameManager", "Player"}, false),
            "unknown component type \"Nope\"");
}

TEST(NameDistance, CountsEditsIgnoringCase) {
  EXPECT_EQ(nameDistance("", ""), 0);
  EXPECT_EQ(nameDistance("", "abc"), 3);
  EXPECT_EQ(nameDistance("kitten", "sitting"), 3);
  EXPECT_EQ(nameDistance("ab", "ba"), 1);
  EXPECT_EQ(nameDistance("ROTATE_SPEED", "rotate_speed"), 0);
}

}  // namespace
}  // namespace sr

// The mixer: dB to gain, exposed parameters set by name, gains through the group tree, and
// mixer files refused with the file, line and field while the current groups stay.
#include "engine/audio/mixer.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <limits>

namespace sr::test {
namespace {

// The conversion is 10^(dB/20), so -20 gives 0.1 and 6.0206 gives about 2. It has no floor of its
// own: -80 still maps to 0.0001 here, and only a group's gain turns that level into exact silence.
TEST(Decibels, MapToGainAsPowersOfTen) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-10.47f, 0.299571f}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-80, 0.0001f}};
  // The tolerance scales with the expected gain. A fixed 1e-4 would accept 0 for the -80 dB case,
  // whose gain is itself only 0.0001.
  for (const Case& c : cases) EXPECT_NEAR(decibelsToGain(c.db), c.gain, c.gain * 1e-4f) << c.db << " dB";
}

class Mixers : public EngineTest {
 protected:
  // Only writes the file. The mixer has to read it later than this, because one test deletes it
  // again before its first call to mixer() and expects the built-in groups.
  void SetUp() override {
    assets.write("audio/mixer.json", R"({"groups": [{"name": "Master", "volumeDb": -6.0206},
        {"name": "Music", "parent": "Master", "volumeDb": -10.47, "exposed": "MusicVolume"},
        {"name": "SFX", "parent": "Master", "exposed": "SFXVolume"},
        {"name": "Voices", "parent": "SFX", "volumeDb": -20}]})");
  }
  Mixer& mixer() { return engine->audio().mixer(); }
  float gain(const char* group) { return mixer().groupGain(mixer().findGroup(group)); }
};

// Each gain is the group's own times those of all its ancestors. SFX names no volumeDb and counts
// as 0 dB, so Voices comes to 0.5 * 1 * 0.1 = 0.05.
TEST_F(Mixers, GroupGainsMultiplyDownTheTree) {
  ASSERT_EQ(mixer().groupCount(), 4);
  EXPECT_NEAR(gain("Master"), 0.5f, 1e-4f);
  EXPECT_NEAR(gain("Music"), 0.5f * 0.299571f, 1e-4f);
  EXPECT_NEAR(gain("SFX"), 0.5f, 1e-4f);
  EXPECT_NEAR(gain("Voices"), 0.05f, 1e-4f);
}

TEST_F(Mixers, SwitchingTheExposedParametersBetweenOnAndSilence) {
  // The music switch: off then on ends at its "on" value, not at 0 dB.
  ASSERT_TRUE(mixer().setParameterDb("MusicVolume", -80));
  EXPECT_EQ(gain("Music"), 0.0f);  // -80 dB is silence, not 0.0001
  // Setting a parameter replaces the group's level rather than adding to it, so returning to "on"
  // means passing the file's -10.47 again.
  ASSERT_TRUE(mixer().setParameterDb("MusicVolume", -10.47f));
  float db = 0;
  ASSERT_TRUE(mixer().parameterDb("MusicVolume", db));
  EXPECT_FLOAT_EQ(db, -10.47f);
  EXPECT_NEAR(gain("Music"), 0.5f * 0.299571f, 1e-4f);

  // The effects switch silences its whole branch.
  ASSERT_TRUE(mixer().setParameterDb("SFXVolume", -80));
  EXPECT_EQ(gain("SFX"), 0.0f);
  EXPECT_EQ(gain("Voices"), 0.0f);
  ASSERT_TRUE(mixer().setParameterDb("SFXVolume", 0));
  // Voices kept its own -20 dB while its parent was silent, so restoring SFX alone brings back
  // 0.05.
  EXPECT_NEAR(gain("Voices"), 0.05f, 1e-4f);
}

TEST_F(Mixers, ParametersAreLimitedAndUnknownOnesChangeNothing) {
  ASSERT_TRUE(mixer().setParameterDb("SFXVolume", 45));
  float db = 0;
  mixer().parameterDb("SFXVolume", db);
  EXPECT_EQ(db, Mixer::MaxDb);
  ASSERT_TRUE(mixer().setParameterDb("SFXVolume", -200));
  mixer().parameterDb("SFXVolume", db);
  EXPECT_EQ(db, Mixer::SilenceDb);
  // NaN compares false with both limits, so clamping alone would not catch it. The call reports
  // failure and the level stays at the SilenceDb set just before.
  EXPECT_FALSE(mixer().setParameterDb("SFXVolume", std::numeric_limits<float>::quiet_NaN()));
  mixer().parameterDb("SFXVolume", db);
  EXPECT_EQ(db, Mixer::SilenceDb);
  EXPECT_FALSE(mixer().setParameterDb("Master", 0));  // a group name, not an exposed one
  EXPECT_FALSE(mixer().parameterDb("VoiceVolume", db));
  // Had the refused call reached the group, 0 dB would have raised this gain to 1.
  EXPECT_NEAR(gain("Master"), 0.5f, 1e-4f);
}

TEST_F(Mixers, WithoutAMixerFileTheBuiltInGroupsPlayAtFullGain) {
  // Must come before the first mixer() call, while the groups are still unread.
  std::filesystem::remove(assets.path() / "audio/mixer.json");
  ASSERT_EQ(mixer().groupCount(), 3);
  EXPECT_EQ(mixer().groupName(0), "Master");
  EXPECT_EQ(gain("Music"), 1.0f);
  float db = 1;
  EXPECT_TRUE(mixer().parameterDb("MusicVolume", db));
  EXPECT_TRUE(mixer().parameterDb("SFXVolume", db));
  EXPECT_TRUE(engine->log().contains("assets/audio/mixer.json"));
}

struct MixerRefusal {
  const char* name;
  const char* file;
  // Each fragment must occur somewhere in the one logged line, in any order. A null file means
  // bad.json is never written.
  std::vector<const char*> fragments;
};

class MixerFileRefusal : public Mixers, public ::testing::WithParamInterface<MixerRefusal> {};

TEST_P(MixerFileRefusal, NamesTheFileAndFieldAndKeepsTheGroups) {
  const MixerRefusal& c = GetParam();
  // Also makes sure the four groups are loaded before the bad file is tried, so there is something
  // to keep.
  ASSERT_EQ(mixer().groupCount(), 4);
  if (c.file) assets.write("audio/bad.json", c.file);
  // Drops whatever was logged up to here, so the count of one below covers the refused load alone.
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->audio().loadMixer("audio/bad.json"));
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_NE(line.find("the mixer keeps its groups (Master, Music, SFX, Voices)"), std::string::npos) << line;
  EXPECT_EQ(mixer().groupCount(), 4);
}

const MixerRefusal mixerRefusals[] = {
    {"NoGroups", "{\n\"groups\": []}", {"assets/audio/bad.json:2:11", "groups: expected at least one group"}},
    {"GroupsMissing", "{}", {"assets/audio/bad.json:1:1", "groups: missing"}},
    {"NamelessGroup", "{\"groups\": [\n{\"volumeDb\": 0}]}", {"assets/audio/bad.json:2:1", "groups.name: missing"}},
    {"TwoOfOneName", "{\"groups\": [{\"name\": \"Master\"}, {\"name\": \"Master\", \"parent\": \"Master\"}]}",
     {"assets/audio/bad.json:1:12", "groups: two groups are called \"Master\""}},
    {"UnknownParent", "{\"groups\": [{\"name\": \"Master\"}, {\"name\": \"Music\", \"parent\": \"Mater\"}]}",
     {"groups: group \"Music\": parent \"Mater\" is not a group listed before it"}},
    {"TopWithAParent", "{\"groups\": [{\"name\": \"Master\", \"parent\": \"Music\"}]}",
     {"groups: group \"Master\": the first group is the top of the tree and has no parent"}},
    {"TooLoud", "{\"groups\": [{\"name\": \"Master\", \"volumeDb\": 30}]}",
     {"groups: group \"Master\": volumeDb must be -80 to 20"}},
    {"OneParameterTwice",
     "{\"groups\": [{\"name\": \"M\"}, {\"name\": \"A\", \"parent\": \"M\", \"exposed\": \"V\"}, "
     "{\"name\": \"B\", \"parent\": \"M\", \"exposed\": \"V\"}]}",
     {"groups: two groups expose \"V\""}},
    {"DbAsText", "{\"groups\": [{\"name\": \"Master\",\n\"volumeDb\": \"loud\"}]}",
     {"assets/audio/bad.json:2:13", "groups.volumeDb: expected number, got \"loud\""}},
    {"MissingFile", nullptr, {"assets/audio/bad.json"}},
};

void PrintTo(const MixerRefusal& c, std::ostream* os) { *os << c.name; }
// GoogleTest appends these names to the test's name, so they must be unique and contain only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MixerFileRefusal, ::testing::ValuesIn(mixerRefusals),
                         [](const ::testing::TestParamInfo<MixerRefusal>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test

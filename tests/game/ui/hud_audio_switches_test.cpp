// The build's HUD carries the music and sound switches on its start panel: a tap on one
// switches its mixer parameter and does not start the run; they leave with the start panel.
// The choice is stored and the next run starts with it, on the mixer and on the switches.
#include "game/ui/audio_manager.h"
#include "game/ui/audio_switch.h"
#include "tests/game/game_fixture.h"

namespace sr::test {
namespace {

class HudAudioSwitches : public GameTest {
 protected:
  void SetUp() override {
    writeBuild(1);
    // The build's boot scene, with its audio manager, over the fixture's.
    assets.write("scenes/boot.json", readSourceAsset("scenes/boot.json"));
    assets.write("audio/mixer.json", readSourceAsset("audio/mixer.json"));
    for (const char* sound : {"gem", "gate", "whoosh", "punch", "before_kick", "kick", "click", "wall_button", "music"})
      assets.write(std::string("sounds/") + sound + ".json", readSourceAsset(std::string("sounds/") + sound + ".json"));
    // The build's loader names two levels; this build has one.
    store().setInt("CurrentSceneIndex", 1);
    fillStore();
    boot();
    ASSERT_NE(game::AudioManager::instance(*engine), nullptr);
  }
  virtual void fillStore() {}
  float db(const char* parameter) {
    float value = 0;
    EXPECT_TRUE(engine->audio().mixer().parameterDb(parameter, value));
    return value;
  }
  void tapSwitch(const std::string& name) {
    Object* o = find("Canvas/StartPanel/" + name);
    ASSERT_NE(o, nullptr) << name;
    tapAt(o->get<UiRect>()->screenRect().center());
  }
};

TEST_F(HudAudioSwitches, ATapOnASwitchSwitchesItsParameterAndDoesNotStartTheRun) {
  tapSwitch("MusicSwitch");
  EXPECT_FLOAT_EQ(db("MusicVolume"), -80.0f);
  EXPECT_TRUE(shown("Canvas/StartPanel/MusicSwitch/Off"));
  EXPECT_FALSE(manager()->gameStarted());
  tapSwitch("SoundSwitch");
  EXPECT_FLOAT_EQ(db("SFXVolume"), -80.0f);
  tapSwitch("MusicSwitch");
  EXPECT_FLOAT_EQ(db("MusicVolume"), -10.47f);
  EXPECT_FALSE(shown("Canvas/StartPanel/MusicSwitch/Off"));
  EXPECT_FALSE(manager()->gameStarted());

  // The first tap elsewhere starts the run and takes the switches away with the panel; the
  // sound stays as it was switched.
  tapButton("OnStartGamePanelClicked");
  EXPECT_TRUE(manager()->gameStarted());
  EXPECT_EQ(find("Canvas/StartPanel/SoundSwitch"), nullptr);
  EXPECT_FLOAT_EQ(db("SFXVolume"), -80.0f);
}

TEST_F(HudAudioSwitches, AnEmptyStoreStartsWithBothOnAndStoresOnlyWhatIsSwitched) {
  EXPECT_FLOAT_EQ(db("MusicVolume"), -10.47f);
  EXPECT_FLOAT_EQ(db("SFXVolume"), 0.0f);
  EXPECT_FALSE(shown("Canvas/StartPanel/MusicSwitch/Off"));
  EXPECT_FALSE(store().hasKey("Music"));
  EXPECT_FALSE(store().hasKey("Sound"));
  tapSwitch("SoundSwitch");
  EXPECT_EQ(store().getInt("Sound", -1), 0);
  EXPECT_FALSE(store().hasKey("Music"));
  tapSwitch("SoundSwitch");
  EXPECT_EQ(store().getInt("Sound", -1), 1);
}

struct StoredSwitches {
  const char* name;
  int music, sound;  // as stored
  bool musicOn, soundOn;
};

class HudAudioSwitchesFromTheStore : public HudAudioSwitches, public ::testing::WithParamInterface<StoredSwitches> {
 protected:
  void fillStore() override {
    store().setInt("Music", GetParam().music);
    store().setInt("Sound", GetParam().sound);
  }
};

TEST_P(HudAudioSwitchesFromTheStore, AreAppliedAtBootAndShownWithoutAWrite) {
  const StoredSwitches& c = GetParam();
  EXPECT_FLOAT_EQ(db("MusicVolume"), c.musicOn ? -10.47f : -80.0f);
  EXPECT_FLOAT_EQ(db("SFXVolume"), c.soundOn ? 0.0f : -80.0f);
  EXPECT_EQ(shown("Canvas/StartPanel/MusicSwitch/Off"), !c.musicOn);
  EXPECT_EQ(shown("Canvas/StartPanel/SoundSwitch/Off"), !c.soundOn);
  EXPECT_EQ(store().getInt("Music"), c.music);  // a stored 2 stays 2 until the player switches
  EXPECT_EQ(store().getInt("Sound"), c.sound);
  tapSwitch("MusicSwitch");
  EXPECT_EQ(store().getInt("Music"), c.musicOn ? 0 : 1);
  EXPECT_FLOAT_EQ(db("MusicVolume"), c.musicOn ? -80.0f : -10.47f);

  // The next level's switches show the choice just made.
  ASSERT_TRUE(engine->scenes().reload());
  frames(2);
  EXPECT_EQ(shown("Canvas/StartPanel/MusicSwitch/Off"), c.musicOn);
}

void PrintTo(const StoredSwitches& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Stored, HudAudioSwitchesFromTheStore,
                         ::testing::Values(StoredSwitches{"BothOff", 0, 0, false, false},
                                           StoredSwitches{"MusicTwoSoundOn", 2, 1, false, true},
                                           StoredSwitches{"BothOn", 1, 1, true, true}),
                         [](const ::testing::TestParamInfo<StoredSwitches>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test

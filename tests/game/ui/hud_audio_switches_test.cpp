// The build's HUD carries the music and sound switches on its start panel: a tap on one
// switches its mixer parameter and does not start the run; they leave with the start panel.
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
    boot();
    ASSERT_NE(game::AudioManager::instance(*engine), nullptr);
  }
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

}  // namespace
}  // namespace sr::test

// The audio manager: the music and sound switches move the mixer's exposed parameters between
// their "on" values and silence; the music fades out in steps of 0.2 every 0.1 s; effects are
// one-shots on the effects source; the first manager of a run survives every load with its
// music playing on, and a later copy removes its own object.
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/register_game_types.h"
#include "game/ui/audio_manager.h"
#include "game/ui/audio_switch.h"
#include "tests/support/engine_fixture.h"

#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

using game::AudioManager;
using game::AudioSwitch;

std::string sourceAsset(const std::string& relativePath) {
  std::ifstream in(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/" + relativePath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An audio manager object as the boot scene has it, named `name`.
std::string audioObject(const std::string& name = "Audio") {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "AudioManager", "musicAudioSource": ")" + name + R"(/Music",
       "lowAudioSource": ")" + name + R"(/Effects", "punch": "sounds/beep.json", "click": "sounds/tick.json"}],
     "children": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/hum.json", "loop": true,
        "playOnStart": true, "group": "Music"}]},
      {"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]})";
}

class AudioManagerTest : public EngineTest {
 protected:
  AudioManagerTest() { game::registerGameTypes(engine->registry()); }

  void SetUp() override {
    assets.write("audio/mixer.json", sourceAsset("audio/mixer.json"));  // the game's own mixer
    assets.write("sounds/beep.json", R"({"layers": [{"wave": "sine", "pitch": "A5", "durationSeconds": 0.2}]})");
    assets.write("sounds/tick.json", R"({"layers": [{"wave": "square", "pitch": "E6", "durationSeconds": 0.02}]})");
    assets.write("sounds/hum.json", R"({"loop": true, "lengthSeconds": 1,
        "layers": [{"wave": "triangle", "pitch": 110, "durationSeconds": 1}]})");
  }

  // Boot (index 0) holds the manager; two levels, the second with its own copy of it.
  void writeScenes() {
    assets.write("scenes/boot.json", R"({"objects": [)" + audioObject() + "]}");
    assets.write("scenes/level_a.json", R"({"objects": [{"name": "Ground"}]})");
    assets.write("scenes/level_b.json", R"({"objects": [)" + audioObject("AudioCopy") + "]}");
    writeBuildList({"scenes/boot.json", "scenes/level_a.json", "scenes/level_b.json"});
  }
  void loadScene(int index) {
    ASSERT_TRUE(engine->scenes().load(index));
    frames(1);
  }
  AudioManager* audio() { return AudioManager::instance(*engine); }
  float parameterDb(const char* name) {
    float db = 12345;
    EXPECT_TRUE(engine->audio().mixer().parameterDb(name, db)) << name;
    return db;
  }
  AudioSource* music() { return probe<AudioSource>("Audio/Music"); }
};

TEST_F(AudioManagerTest, SwitchesMoveTheExposedParametersBetweenTheirOnValuesAndSilence) {
  writeScenes();
  loadScene(0);
  ASSERT_NE(audio(), nullptr);
  // The mixer file's own values: the music sits 10.47 dB under the effects.
  EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), -10.47f);
  EXPECT_FLOAT_EQ(parameterDb("SFXVolume"), 0.0f);

  struct Step {
    const char* operation;
    bool on;
    float musicDb, sfxDb;
  };
  const Step steps[] = {
      {"MusicToggle", false, -80.0f, 0.0f},
      {"MusicToggle", true, -10.47f, 0.0f},  // back to the music's level, not to 0 dB
      {"SFXToggle", false, -10.47f, -80.0f},
      {"MusicToggle", false, -80.0f, -80.0f},
      {"SFXToggle", true, -80.0f, 0.0f},
      {"SFXToggle", true, -80.0f, 0.0f},  // on twice stays on
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.operation) + (step.on ? "(true)" : "(false)"));
    ASSERT_TRUE(invokeOperation(*audio(), step.operation, step.on, engine->log()));
    EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), step.musicDb);
    EXPECT_FLOAT_EQ(parameterDb("SFXVolume"), step.sfxDb);
  }
  // Each switch keeps its last choice for the next run.
  EXPECT_EQ(engine->store().getInt("Music", -1), 0);
  EXPECT_EQ(engine->store().getInt("Sound", -1), 1);
}

TEST_F(AudioManagerTest, SilencedGroupsAreSilentInTheMix) {
  writeScenes();
  loadScene(0);
  const int musicGroup = engine->audio().mixer().findGroup("Music");
  const int sfxGroup = engine->audio().mixer().findGroup("SFX");
  audio()->musicToggle(false);
  EXPECT_EQ(engine->audio().mixer().groupGain(musicGroup), 0.0f);
  EXPECT_GT(engine->audio().mixer().groupGain(sfxGroup), 0.99f);
  audio()->musicToggle(true);
  EXPECT_NEAR(engine->audio().mixer().groupGain(musicGroup), 0.2994f, 1e-3);  // 10^(-10.47/20)
}

// Volumes the music source shows at each step of the fade, with the game time of the step.
struct FadeTrace {
  std::vector<float> volumes;
  std::vector<double> times;
  double stoppedAt = -1;
};

class MusicFade : public AudioManagerTest {
 protected:
  FadeTrace fadeFrom(float startVolume) {
    writeScenes();
    loadScene(0);
    EXPECT_TRUE(music()->isPlaying());
    music()->volume = startVolume;
    FadeTrace trace;
    float last = startVolume;
    audio()->volumeDownMusic();  // the first step is taken at once
    for (int frame = 0; frame < 120 && trace.stoppedAt < 0; ++frame) {
      if (music()->volume != last) {
        last = music()->volume;
        trace.volumes.push_back(last);
        trace.times.push_back(engine->clock().gameTime());
      }
      if (!music()->isPlaying()) trace.stoppedAt = engine->clock().gameTime();
      frames(1);
    }
    return trace;
  }
};

TEST_F(MusicFade, FromFullVolumeTakesSixStepsAndFiveWaits) {
  const FadeTrace trace = fadeFrom(1.0f);
  // The fifth step leaves a tiny positive volume in 32-bit float, so a sixth is needed.
  ASSERT_EQ(trace.volumes.size(), 6u);
  EXPECT_GT(trace.volumes[4], 0.0f);
  EXPECT_LT(trace.volumes[4], 1e-6f);
  EXPECT_LE(trace.volumes[5], 0.0f);
  float expected = 1.0f;
  for (std::size_t i = 0; i < trace.volumes.size(); ++i) {
    expected -= 0.2f;
    EXPECT_EQ(trace.volumes[i], expected) << "step " << i;
  }
  // Each wait is 0.1 s of game time, met at the first frame that reaches it.
  const double frame = runner->frameSeconds();
  for (std::size_t i = 1; i < trace.times.size(); ++i) {
    EXPECT_GE(trace.times[i] - trace.times[i - 1], 0.1 - 1e-6) << "wait " << i;
    EXPECT_LT(trace.times[i] - trace.times[i - 1], 0.1 + frame + 1e-6) << "wait " << i;
  }
  EXPECT_DOUBLE_EQ(trace.stoppedAt, trace.times.back());  // stopped at the last step
}

TEST_F(MusicFade, AtOrBelowOneStepStopsAtTheFirstStepWithoutAWait) {
  for (float start : {0.2f, 0.1f, 0.0f}) {
    SCOPED_TRACE(start);
    const FadeTrace trace = fadeFrom(start);
    ASSERT_EQ(trace.volumes.size(), 1u);
    EXPECT_DOUBLE_EQ(trace.stoppedAt, trace.times[0]);
    makeEngine();
    game::registerGameTypes(engine->registry());
    SetUp();
  }
}

TEST_F(MusicFade, EndsQuietlyWhenTheMusicSourceGoesMidway) {
  writeScenes();
  loadScene(0);
  audio()->volumeDownMusic();
  engine->world().destroy(*find("Audio/Music"));
  frames(30);  // the routine finds no source and ends
  EXPECT_EQ(engine->routines().runningCount(), 0);
}

TEST_F(AudioManagerTest, EffectsAreOneShotsOnTheEffectsSourceThatOverlap) {
  writeScenes();
  loadScene(0);
  engine->audio().recorder().clear();
  audio()->playSFX(audio()->punch);
  audio()->playSFX(audio()->punch);
  audio()->playSFX(audio()->click);
  AudioSource* effects = probe<AudioSource>("Audio/Effects");
  EXPECT_EQ(effects->voiceCount(), 3);
  const auto& plays = engine->audio().recorder().plays();
  ASSERT_EQ(plays.size(), 3u);
  for (const PlayRecord& play : plays) {
    EXPECT_TRUE(play.oneShot);
    EXPECT_EQ(play.sourcePath, "Audio/Effects");
    EXPECT_EQ(play.group, "SFX");
  }
  EXPECT_EQ(engine->audio().recorder().countOf("beep"), 2);
  EXPECT_EQ(engine->audio().recorder().countOf("tick"), 1);
  // A clip the scene left empty: the source says so once, nothing plays.
  audio()->playSFX(audio()->gate);
  EXPECT_EQ(plays.size(), 3u);
}

TEST_F(AudioManagerTest, SurvivesEveryLoadAndALaterCopyRemovesItsOwnObject) {
  writeScenes();
  loadScene(0);
  AudioManager* first = audio();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(music()->isPlaying());
  const int musicPlays = engine->audio().recorder().countOf("hum");
  EXPECT_EQ(musicPlays, 1);

  loadScene(1);
  EXPECT_EQ(audio(), first);
  EXPECT_NE(find("Audio"), nullptr);
  EXPECT_NE(find("Ground"), nullptr);

  // The second level brings its own manager and sources: they go, the first stays.
  loadScene(2);
  frames(1);
  EXPECT_EQ(audio(), first);
  EXPECT_EQ(find("AudioCopy"), nullptr);
  EXPECT_EQ(probe<AudioSource>("Audio/Music"), music());
  EXPECT_TRUE(music()->isPlaying());

  // And again after a reload of that level.
  ASSERT_TRUE(engine->scenes().reload());
  frames(2);
  EXPECT_EQ(audio(), first);
  EXPECT_EQ(find("AudioCopy"), nullptr);
  // The music was never started again: one play of it in the whole run, and it still sounds.
  EXPECT_EQ(engine->audio().recorder().countOf("hum"), 1);
  EXPECT_TRUE(music()->isPlaying());
}

TEST_F(AudioManagerTest, AMixerWithoutTheManagersGroupIsReportedOnce) {
  assets.write("audio/mixer.json", R"({"groups": [{"name": "Master"},
      {"name": "Music", "parent": "Master", "exposed": "MusicVolume"}]})");
  writeScenes();
  loadScene(0);
  EXPECT_TRUE(engine->log().contains("sfxMixer names the mixer group \"SFX\""));
  audio()->sfxToggle(false);
  audio()->sfxToggle(true);
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    if (line.find("exposes no parameter \"SFXVolume\"") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
  audio()->musicToggle(false);  // the parameter that is there still works
  EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), -80.0f);
}

// A level's switch: a button bound to "Flip" on it, the manager reached across scenes.
class AudioSwitches : public AudioManagerTest {
 protected:
  void writeLevelWithSwitches() {
    assets.write("scenes/boot.json", R"({"objects": [)" + audioObject() + "]}");
    assets.write("scenes/level.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "MusicSwitch", "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200]},
          {"type": "Button", "operation": "Flip"},
          {"type": "AudioSwitch", "channel": "Music", "offMark": "Canvas/MusicSwitch/Off"}],
         "children": [{"name": "Off"}]},
        {"name": "SoundSwitch", "components": [
          {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [200, 200]},
          {"type": "Button", "operation": "Flip"},
          {"type": "AudioSwitch", "channel": "Sound"}]}]}]})");
    writeBuildList({"scenes/boot.json", "scenes/level.json"});
  }
  void press(const std::string& path) {
    Button* button = probe<Button>(path);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(engine->ui().press(*button));
  }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(AudioSwitches, EachPressPassesTheSwitchStateToTheManager) {
  writeLevelWithSwitches();
  loadScene(0);
  loadScene(1);
  EXPECT_TRUE(probe<AudioSwitch>("Canvas/MusicSwitch")->isOn());
  EXPECT_FALSE(shown("Canvas/MusicSwitch/Off"));

  press("Canvas/MusicSwitch");
  EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), -80.0f);
  EXPECT_TRUE(shown("Canvas/MusicSwitch/Off"));
  press("Canvas/SoundSwitch");
  EXPECT_FLOAT_EQ(parameterDb("SFXVolume"), -80.0f);
  press("Canvas/MusicSwitch");
  EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), -10.47f);
  EXPECT_FALSE(shown("Canvas/MusicSwitch/Off"));

  // A reloaded level's switches show the stored choice, so the next press turns sound on.
  ASSERT_TRUE(engine->scenes().reload());
  frames(2);
  EXPECT_TRUE(probe<AudioSwitch>("Canvas/MusicSwitch")->isOn());
  EXPECT_FALSE(probe<AudioSwitch>("Canvas/SoundSwitch")->isOn());
  press("Canvas/SoundSwitch");
  EXPECT_FLOAT_EQ(parameterDb("SFXVolume"), 0.0f);
}

TEST_F(AudioSwitches, WithoutAManagerASwitchOnlyTurnsAndSaysWhyOnce) {
  writeLevelWithSwitches();
  loadScene(1);  // the level alone, no boot scene
  press("Canvas/MusicSwitch");
  press("Canvas/MusicSwitch");
  EXPECT_TRUE(probe<AudioSwitch>("Canvas/MusicSwitch")->isOn());
  EXPECT_FLOAT_EQ(parameterDb("MusicVolume"), -10.47f);
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    if (line.find("no AudioManager is running") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace sr::test

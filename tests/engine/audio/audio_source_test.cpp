// Audio sources: what plays, when, on which object and through which group, as the headless
// recorder hears it. One-shots overlap; a source's own clip loops or ends, and stops; hidden,
// disabled and destroyed sources fall silent; scene files name clips and are refused when a
// recipe is bad; tracing logs each play.
#include "engine/audio/audio_source.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sr::test {
namespace {

// 0.1 s at 44.1 kHz: six frames of 1/60 s.
constexpr const char* Beep = R"({"layers": [{"wave": "sine", "pitch": "A5", "durationSeconds": 0.09,
    "envelope": {"releaseSeconds": 0.01}}]})";

class AudioSources : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("sounds/beep.json", Beep);
    assets.write("sounds/hum.json", R"({"layers": [{"wave": "triangle", "pitch": 110, "durationSeconds": 0.99}]})");
    assets.write("audio/mixer.json", R"({"groups": [{"name": "Master"},
        {"name": "Music", "parent": "Master", "volumeDb": -10.47, "exposed": "MusicVolume"},
        {"name": "SFX", "parent": "Master", "exposed": "SFXVolume"}]})");
  }
  bool load(const std::string& text) {
    assets.write("scenes/a.json", text);
    return engine->scenes().loadFile("scenes/a.json");
  }
  // A scene with one source on "Speaker".
  AudioSource* speaker(const std::string& fields = R"("group": "SFX")") {
    EXPECT_TRUE(load(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" + fields + "}]}]}"))
        << (engine->log().captured().empty() ? "" : engine->log().captured().back());
    return probe<AudioSource>("Speaker");
  }
  const std::vector<PlayRecord>& plays() { return engine->audio().recorder().plays(); }
};

TEST_F(AudioSources, OneShotsOverlapAndEachPlayIsRecorded) {
  AudioSource* s = speaker();
  ASSERT_NE(s, nullptr);
  frames(1);
  s->playOneShot("sounds/beep.json");
  s->playOneShot("sounds/beep.json", 0.5f);  // the same clip again at once: a second voice
  frames(3);
  const double laterAt = engine->clock().gameTime();
  s->playOneShot("sounds/beep.json");
  EXPECT_EQ(s->voiceCount(), 3);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the source's own clip

  ASSERT_EQ(plays().size(), 3u);
  const PlayRecord& first = plays()[0];
  EXPECT_EQ(first.clip, "beep");
  EXPECT_EQ(first.clipPath, "sounds/beep.json");
  EXPECT_EQ(first.sourcePath, "Speaker");
  EXPECT_EQ(first.group, "SFX");
  EXPECT_TRUE(first.oneShot);
  EXPECT_NEAR(first.gameSeconds, 1.0 / 60, 1e-6);
  EXPECT_FLOAT_EQ(plays()[1].volume, 0.5f);
  EXPECT_DOUBLE_EQ(plays()[2].gameSeconds, laterAt);
  EXPECT_EQ(engine->audio().recorder().countOf("beep"), 3);

  // Each plays its 0.1 s to the end: the first two end three frames before the third.
  frames(3);
  EXPECT_EQ(s->voiceCount(), 1);
  frames(2);
  EXPECT_EQ(s->voiceCount(), 1);
  frames(1);
  EXPECT_EQ(s->voiceCount(), 0);
}

TEST_F(AudioSources, OwnClipLoopsUntilStoppedAndRestartsOnPlay) {
  AudioSource* s = speaker(R"("clip": "sounds/beep.json", "loop": true)");
  ASSERT_NE(s, nullptr);
  s->play();
  s->playOneShot("sounds/hum.json");
  runner->runSeconds(0.5);  // five times the clip's length
  EXPECT_TRUE(s->isPlaying());
  s->play();  // again: replaces its own voice, leaves the one-shot
  EXPECT_EQ(s->voiceCount(), 2);
  EXPECT_EQ(engine->audio().recorder().countOf("beep"), 2);
  EXPECT_TRUE(plays().back().loop);
  s->stop();  // its own clip and its one-shots
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->voiceCount(), 0);

  s->loop = false;
  s->play();
  frames(5);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());  // without the loop it ends after 0.1 s
}

TEST_F(AudioSources, HiddenDisabledAndDestroyedSourcesFallSilent) {
  AudioSource* s = speaker(R"("clip": "sounds/hum.json", "loop": true)");
  ASSERT_NE(s, nullptr);
  s->play();
  s->object().setActive(false);
  EXPECT_EQ(s->voiceCount(), 0);
  s->play();
  s->playOneShot("sounds/beep.json");
  EXPECT_EQ(s->voiceCount(), 0);
  EXPECT_EQ(plays().size(), 1u);  // only the play before it was hidden

  s->object().setActive(true);
  s->setEnabled(false);
  s->playOneShot("sounds/beep.json");
  EXPECT_EQ(s->voiceCount(), 0);

  s->setEnabled(true);
  s->play();
  s->playOneShot("sounds/beep.json");
  engine->world().destroy(s->object());
  s->playOneShot("sounds/beep.json");  // being destroyed: no new voice
  EXPECT_EQ(engine->audio().voices().size(), 2u);
  frames(1);
  EXPECT_TRUE(engine->audio().voices().empty());
}

TEST_F(AudioSources, SceneFileStartsTheMusicAndOperationsPlayAndStopByName) {
  ASSERT_TRUE(load(R"({"objects": [{"name": "Manager", "children": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/hum.json", "loop": true,
                                        "playOnStart": true, "volume": 0.8, "group": "Music"}]},
      {"name": "Effects", "components": [{"type": "AudioSource", "clip": "sounds/beep.json", "group": "SFX"}]}]}]})"));
  EXPECT_TRUE(plays().empty());  // before its first frame
  frames(1);
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_EQ(plays()[0].sourcePath, "Manager/Music");
  EXPECT_EQ(plays()[0].group, "Music");
  EXPECT_TRUE(plays()[0].loop);
  EXPECT_FLOAT_EQ(plays()[0].volume, 0.8f);

  Object* effects = find("Manager/Effects");
  EXPECT_EQ(sendOperation(*effects, "Play", {}, engine->log()), 1);
  EXPECT_TRUE(effects->get<AudioSource>()->isPlaying());
  EXPECT_EQ(sendOperation(*effects, "Stop", {}, engine->log()), 1);
  EXPECT_FALSE(effects->get<AudioSource>()->isPlaying());
}

// A scene's clips wait for their samples: the one played in the first frame is made then,
// the others one a frame afterwards, in the order the scene named them; a voice always has
// samples to play.
TEST_F(AudioSources, ClipsAreMadeAtTheirFirstPlayOrOneAFrameAfterTheSceneLoads) {
  engine->audio().recorder().keepSamples(44100);  // an output that mixes
  assets.write("sounds/buzz.json", R"({"layers": [{"wave": "square", "pitch": 220, "durationSeconds": 0.05}]})");
  ASSERT_TRUE(load(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/hum.json", "loop": true,
                                        "playOnStart": true}]},
      {"name": "Beep", "components": [{"type": "AudioSource", "clip": "sounds/beep.json"}]},
      {"name": "Buzz", "components": [{"type": "AudioSource", "clip": "sounds/buzz.json"}]}]})"));
  ClipLibrary& clips = engine->audio().clips();
  const AudioClip& hum = *find("Music")->get<AudioSource>()->clip.clip;
  const AudioClip& beep = *find("Beep")->get<AudioSource>()->clip.clip;
  const AudioClip& buzz = *find("Buzz")->get<AudioSource>()->clip.clip;
  EXPECT_EQ(beep.name, "beep");
  EXPECT_FALSE(clips.made(hum) || clips.made(beep) || clips.made(buzz));  // read and checked only

  frames(1);  // the music starts (and is made); the frame then makes the next waiting clip
  EXPECT_TRUE(clips.made(hum));
  EXPECT_EQ(hum.frameCount(), static_cast<int>(std::lround(1.01 * 44100)));  // held 0.99 s, released 0.02 s
  ASSERT_EQ(engine->audio().voices().size(), 1u);
  EXPECT_TRUE(clips.made(beep));
  EXPECT_FALSE(clips.made(buzz));

  find("Buzz")->get<AudioSource>()->play();  // before its turn: made for the play
  EXPECT_TRUE(clips.made(buzz));
  EXPECT_EQ(buzz.frameCount(), static_cast<int>(std::lround(0.07 * 44100)));
  EXPECT_FALSE(clips.makeNextPending());
  // Asked for by path, a clip comes with its samples.
  EXPECT_GT(engine->audio().clip("sounds/beep.json")->frameCount(), 0);
}

// Without an output that mixes, no clip gets samples, however it is played or asked for by
// path; the lengths are known all the same.
TEST_F(AudioSources, NoSamplesAreMadeWhereNothingMixes) {
  AudioSource* s = speaker(R"("clip": "sounds/hum.json", "loop": true, "playOnStart": true)");
  ASSERT_NE(s, nullptr);
  s->playOneShot("sounds/beep.json");
  frames(5);
  ClipLibrary& clips = engine->audio().clips();
  EXPECT_FALSE(clips.made(*s->clip.clip));
  EXPECT_EQ(s->clip->frameCount(), static_cast<int>(std::lround(1.01 * 44100)));
  EXPECT_TRUE(s->clip->samples.empty());
  EXPECT_FALSE(clips.makeNextPending());
  EXPECT_TRUE(s->isPlaying());
}

// Voices that started while nothing mixed (the music on the scene's start, a one-shot whose
// clip was only reserved) get their samples when an output starts mixing, and sound in its
// first block instead of ending there for want of samples; also where the library was told
// to make samples before that first mix, as a runner opening its device does.
struct LateMixCase {
  const char* name;
  bool libraryToldFirst;
};

class LateMix : public AudioSources, public ::testing::WithParamInterface<LateMixCase> {};

TEST_P(LateMix, VoicesStartedBeforeTheFirstMixSoundInIt) {
  AudioSource* s = speaker(R"("clip": "sounds/hum.json", "loop": true, "playOnStart": true, "group": "SFX")");
  ASSERT_NE(s, nullptr);
  s->playOneShot("sounds/beep.json");  // 0.1 s: still playing three frames on
  frames(2);
  ASSERT_EQ(engine->audio().voices().size(), 2u);
  for (const Voice& v : engine->audio().voices()) EXPECT_TRUE(v.clip->samples.empty()) << v.clip->name;

  if (GetParam().libraryToldFirst) engine->audio().clips().makeSamples();
  engine->audio().recorder().keepSamples(44100);
  frames(1);
  ASSERT_EQ(engine->audio().voices().size(), 2u) << "a voice ended at the first mix";
  for (const Voice& v : engine->audio().voices()) EXPECT_FALSE(v.clip->samples.empty()) << v.clip->name;
  const std::vector<float>& mixed = engine->audio().recorder().samples();
  ASSERT_EQ(mixed.size(), 735u);  // 1/60 s at 44.1 kHz
  float peak = 0;
  for (float x : mixed) peak = std::max(peak, std::abs(x));
  EXPECT_GT(peak, 0.1f);
  EXPECT_TRUE(s->isPlaying());
}

const LateMixCase lateMixCases[] = {{"AnOutputAttached", false}, {"TheLibraryToldBeforeTheOutputAttached", true}};
void PrintTo(const LateMixCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, LateMix, ::testing::ValuesIn(lateMixCases),
                         [](const ::testing::TestParamInfo<LateMixCase>& c) { return std::string(c.param.name); });

// What the game observes of a voice (whether it sounds, where its clip is) is the same with
// an output that mixes the samples and without one that makes none: a one-shot ends, a loop
// wraps and a stopped clip starts over in the same frames, at the same place within a frame
// of output.
struct VoiceTimingCase {
  const char* name;
  const char* fields;  // the source on "Speaker"
  std::vector<std::pair<int, char>> actions;  // before frame N: 'p' play, 's' stop, 'o' a one-shot of hum
  int frameCount;
};

struct VoiceTrace {
  std::vector<std::vector<double>> cursors;  // per frame, each voice's place in its clip
  std::vector<bool> playing;
  bool made = false;
};

class VoiceTiming : public AudioSources, public ::testing::WithParamInterface<VoiceTimingCase> {
 protected:
  VoiceTrace run(bool mixing) {
    makeEngine();
    if (mixing) engine->audio().recorder().keepSamples(44100);
    const VoiceTimingCase& c = GetParam();
    AudioSource* s = speaker(c.fields);
    VoiceTrace trace;
    if (!s) return trace;
    for (int f = 0; f < c.frameCount; ++f) {
      for (const auto& [at, action] : c.actions) {
        if (at != f) continue;
        if (action == 'p') s->play();
        if (action == 's') s->stop();
        if (action == 'o') s->playOneShot("sounds/hum.json");
      }
      frames(1);
      std::vector<double> cursors;
      for (const Voice& v : engine->audio().voices()) cursors.push_back(v.cursorFrames);
      trace.cursors.push_back(cursors);
      trace.playing.push_back(s->isPlaying());
    }
    trace.made = engine->audio().clips().made(*engine->audio().clips().reserve("sounds/hum.json"));
    return trace;
  }
};

TEST_P(VoiceTiming, IsTheSameWithAndWithoutSamples) {
  const VoiceTrace silent = run(false);
  const VoiceTrace mixed = run(true);
  EXPECT_FALSE(silent.made);
  EXPECT_TRUE(mixed.made);
  ASSERT_EQ(silent.cursors.size(), static_cast<std::size_t>(GetParam().frameCount));
  ASSERT_EQ(mixed.cursors.size(), silent.cursors.size());
  bool sawAVoice = false;
  for (std::size_t f = 0; f < silent.cursors.size(); ++f) {
    EXPECT_EQ(silent.playing[f], mixed.playing[f]) << "frame " << f;
    ASSERT_EQ(silent.cursors[f].size(), mixed.cursors[f].size()) << "voices in frame " << f;
    for (std::size_t v = 0; v < silent.cursors[f].size(); ++v) {
      EXPECT_NEAR(silent.cursors[f][v], mixed.cursors[f][v], 1.0) << "frame " << f << ", voice " << v;
      sawAVoice = true;
    }
  }
  EXPECT_TRUE(sawAVoice);
}

// hum lasts 1.01 s: 60.6 frames of 1/60 s.
const VoiceTimingCase voiceTimingCases[] = {
    {"OneShotEnds", R"("group": "SFX")", {{1, 'o'}}, 70},
    {"LoopWraps", R"("clip": "sounds/hum.json", "loop": true, "playOnStart": true)", {}, 130},
    {"StoppedAndReplayed", R"("clip": "sounds/hum.json")", {{0, 'p'}, {20, 's'}, {25, 'p'}, {30, 'o'}}, 100},
};
void PrintTo(const VoiceTimingCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, VoiceTiming, ::testing::ValuesIn(voiceTimingCases),
                         [](const auto& c) { return std::string(c.param.name); });

struct SceneRefusal {
  const char* name;
  const char* recipe;  // written to sounds/bad.json; null: no such file
  std::vector<const char*> fragments;
};

class AudioSourceSceneRefusal : public AudioSources, public ::testing::WithParamInterface<SceneRefusal> {};

TEST_P(AudioSourceSceneRefusal, NamesTheSceneFieldAndTheRecipeFault) {
  const SceneRefusal& c = GetParam();
  if (c.recipe) assets.write("sounds/bad.json", c.recipe);
  EXPECT_FALSE(load("{\"objects\": [{\"name\": \"Speaker\", \"components\": [{\"type\": \"AudioSource\",\n"
                    "  \"clip\": \"sounds/bad.json\"}]}]}"));
  ASSERT_FALSE(engine->log().captured().empty());
  const std::string& line = engine->log().captured().back();
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  EXPECT_EQ(find("Speaker"), nullptr);
}

const SceneRefusal sceneRefusals[] = {
    {"MissingRecipe", nullptr,
     {"assets/scenes/a.json:2:11", "object \"Speaker\"", "AudioSource.clip", "assets/sounds/bad.json", "no such file"}},
    {"RefusedRecipe", "{\"layers\": [\n  {\"wave\": \"hiss\", \"durationSeconds\": 1}]}",
     {"assets/scenes/a.json:2:11", "AudioSource.clip", "assets/sounds/bad.json:2:12: layers.wave"}},
};

void PrintTo(const SceneRefusal& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceSceneRefusal, ::testing::ValuesIn(sceneRefusals),
                         [](const ::testing::TestParamInfo<SceneRefusal>& c) { return std::string(c.param.name); });

TEST_F(AudioSources, AClipThatIsNotAPathIsRefused) {
  EXPECT_FALSE(load(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": 3}]}]})"));
  EXPECT_TRUE(engine->log().contains("AudioSource.clip: expected the asset path of a sound recipe"))
      << engine->log().captured().back();
}

TEST_F(AudioSources, SilentPlaysAndUnknownGroupsAreReportedOnce) {
  AudioSource* s = speaker(R"("group": "Voices")");
  ASSERT_NE(s, nullptr);
  engine->log().clearCaptured();
  for (int i = 0; i < 3; ++i) {
    s->play();                                // no clip of its own
    s->playOneShot("sounds/missing.json");    // no such recipe
    s->playOneShot("sounds/beep.json");       // a group the mixer lacks
  }
  const auto& lines = engine->log().captured();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("audio: object \"Speaker\": AudioSource stays silent: no clip to play"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("object \"Speaker\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("assets/sounds/missing.json"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("object \"Speaker\": AudioSource.group: no mixer group \"Voices\"; playing through \"Master\""),
            std::string::npos)
      << lines[2];
  EXPECT_EQ(engine->audio().recorder().countOf("beep"), 3);
  EXPECT_EQ(plays().back().group, "Master");
}

TEST_F(AudioSources, TracingLogsEachPlay) {
  AudioSource* s = speaker();
  ASSERT_NE(s, nullptr);
  s->playOneShot("sounds/beep.json");
  EXPECT_FALSE(engine->log().contains("audio: play"));
  engine->log().setTracing(true);
  frames(1);
  s->playOneShot("sounds/beep.json");
  EXPECT_TRUE(engine->log().contains("0.017 audio: play beep on Speaker (one-shot, SFX)"))
      << engine->log().captured().back();
}

}  // namespace
}  // namespace sr::test

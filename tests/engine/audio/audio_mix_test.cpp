// The mix that outputs pull: voices scaled by their source's volume, summed per group, each
// group scaled by its gain, clipped; changes of gain ramp across a block; clips resampled to
// the output's rate; loops wrap. Clips here are made by hand (a constant level or a ramp), so
// each expected sample is plain arithmetic.
#include "engine/audio/audio_source.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

AudioClip level(float value, int frameCount, int rateHz = 44100) {
  AudioClip c;
  c.name = "level";
  c.sampleRateHz = rateHz;
  c.samples.assign(static_cast<std::size_t>(frameCount), value);
  return c;
}

AudioClip ramp(int frameCount) {
  AudioClip c;
  c.name = "ramp";
  for (int i = 0; i < frameCount; ++i) c.samples.push_back(static_cast<float>(i) / frameCount);
  return c;
}

class AudioMix : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("audio/mixer.json", R"({"groups": [{"name": "Master"},
        {"name": "Music", "parent": "Master", "volumeDb": -10.47, "exposed": "MusicVolume"},
        {"name": "SFX", "parent": "Master", "exposed": "SFXVolume"}]})");
    ASSERT_TRUE(engine->scenes().loadFile(writeScene()));
    music = probe<AudioSource>("Music");
    sfx = probe<AudioSource>("Effects");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
  }
  std::string writeScene() {
    assets.write("scenes/mix.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "group": "Music"}]},
        {"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]})");
    return "scenes/mix.json";
  }
  std::vector<float> mix(int frameCount, int rateHz = 44100) {
    std::vector<float> out(static_cast<std::size_t>(frameCount), -9.0f);  // mix() overwrites
    engine->audio().mix(out.data(), frameCount, rateHz);
    return out;
  }
  Mixer& mixer() { return engine->audio().mixer(); }

  static constexpr float MusicOn = 0.299571f;  // -10.47 dB
  AudioSource* music = nullptr;
  AudioSource* sfx = nullptr;
};

TEST_F(AudioMix, EachGroupScalesTheSumOfItsVoices) {
  AudioClip a = level(0.25f, 4096), b = level(0.1f, 4096);
  struct Case {
    const char* name;
    float musicVolume, sfxVolume;
    float musicDb, sfxDb;
    float expected;
  } cases[] = {
      {"both on", 1, 1, -10.47f, 0, 0.25f * MusicOn + 0.1f},
      {"source volumes", 0.5f, 0.2f, -10.47f, 0, 0.125f * MusicOn + 0.02f},
      {"music off", 1, 1, -80, 0, 0.1f},
      {"effects off", 1, 1, -10.47f, -80, 0.25f * MusicOn},
      {"music at 0 dB", 1, 1, 0, 0, 0.35f},
      {"volume clamped above 1", 3, 1, 0, -6.0206f, 0.25f + 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeEngine();  // fresh gains: no ramp from the previous case
    SetUp();
    music->volume = c.musicVolume;
    sfx->volume = c.sfxVolume;
    mixer().setParameterDb("MusicVolume", c.musicDb);
    mixer().setParameterDb("SFXVolume", c.sfxDb);
    music->playOneShot(ClipRef{&a});
    sfx->playOneShot(ClipRef{&b});
    std::vector<float> out = mix(512);
    for (float s : {out.front(), out[256], out.back()}) EXPECT_NEAR(s, c.expected, 1e-5f);
  }
}

TEST_F(AudioMix, OverlappingOneShotsAddUntilEachEnds) {
  AudioClip c = level(0.2f, 100);
  sfx->playOneShot(ClipRef{&c});
  std::vector<float> head = mix(50);
  sfx->playOneShot(ClipRef{&c});
  std::vector<float> rest = mix(150);
  EXPECT_NEAR(head[49], 0.2f, 1e-6f);
  EXPECT_NEAR(rest[0], 0.4f, 1e-6f);    // both
  EXPECT_NEAR(rest[49], 0.4f, 1e-6f);
  EXPECT_NEAR(rest[50], 0.2f, 1e-6f);   // the first ended after its 100 frames
  EXPECT_NEAR(rest[99], 0.2f, 1e-6f);
  EXPECT_EQ(rest[100], 0.0f);           // and the second
  EXPECT_EQ(rest[149], 0.0f);
  EXPECT_TRUE(engine->audio().voices().empty());
}

TEST_F(AudioMix, TheSumIsClipped) {
  mixer().setParameterDb("MusicVolume", 0);
  AudioClip c = level(0.5f, 64);
  for (int i = 0; i < 5; ++i) sfx->playOneShot(ClipRef{&c});
  AudioClip low = level(-0.7f, 64);
  std::vector<float> out = mix(64);
  EXPECT_EQ(out[10], 1.0f);
  for (int i = 0; i < 4; ++i) music->playOneShot(ClipRef{&low});
  for (int i = 0; i < 5; ++i) sfx->playOneShot(ClipRef{&c});
  out = mix(64);
  EXPECT_NEAR(out[10], 2.5f - 2.8f, 1e-5f);  // clipped only after the groups are summed
}

TEST_F(AudioMix, SwitchingAGroupRampsAcrossOneBlockWithoutAClick) {
  AudioClip c = level(0.5f, 44100);
  sfx->playOneShot(ClipRef{&c});
  mix(256);
  mixer().setParameterDb("SFXVolume", -80);
  std::vector<float> down = mix(256);
  EXPECT_NEAR(down[0], 0.5f * 255 / 256, 1e-4f);
  EXPECT_NEAR(down[127], 0.25f, 1e-3f);
  EXPECT_EQ(down[255], 0.0f);
  for (int i = 1; i < 256; ++i) ASSERT_LE(down[i], down[i - 1]);
  EXPECT_EQ(mix(256)[0], 0.0f);
  mixer().setParameterDb("SFXVolume", 0);
  std::vector<float> up = mix(256);
  EXPECT_LT(up[0], 0.01f);
  EXPECT_NEAR(up[255], 0.5f, 1e-6f);
}

TEST_F(AudioMix, LoweringASourceVolumeFadesWhatItPlays) {
  AudioClip c = level(0.5f, 44100);
  sfx->clip = ClipRef{&c};
  sfx->play();
  mix(100);
  sfx->volume = 0.4f;  // read live: the fade acts on the playing voice
  std::vector<float> out = mix(100);
  EXPECT_NEAR(out[0], 0.5f * (1 - 0.6f / 100), 1e-4f);
  EXPECT_NEAR(out[99], 0.2f, 1e-6f);
  sfx->volume = -0.2f;  // below 0 is silence
  EXPECT_EQ(mix(100)[99], 0.0f);
}

TEST_F(AudioMix, AClipAtAnotherRateIsResampledAndLastsAsLong) {
  AudioClip r = ramp(4410);  // 0.1 s at 44.1 kHz
  sfx->playOneShot(ClipRef{&r});
  std::vector<float> out = mix(4799, 48000);
  for (int k : {0, 1000, 2400, 4798}) {
    const double at = k * 44100.0 / 48000;  // the clip's own frame at output frame k
    EXPECT_NEAR(out[static_cast<std::size_t>(k)], at / 4410, 1e-4) << k;
  }
  EXPECT_EQ(engine->audio().voices().size(), 1u);  // 4799 output frames are not yet 0.1 s
  mix(2, 48000);  // 4800 are, give or take the rounding of the steps
  EXPECT_TRUE(engine->audio().voices().empty());
}

TEST_F(AudioMix, ALoopWrapsToItsStart) {
  AudioClip r = ramp(100);
  sfx->clip = ClipRef{&r};
  sfx->loop = true;
  sfx->play();
  std::vector<float> out = mix(250);
  for (int i = 0; i < 250; i += 7) ASSERT_NEAR(out[static_cast<std::size_t>(i)], (i % 100) / 100.0f, 1e-6f) << i;
  // Resampled, the wrap blends the last sample into the first rather than into silence.
  // Half speed from clip frame 50, where the first block left off.
  std::vector<float> slow = mix(300, 88200);
  EXPECT_NEAR(slow[98], 0.99f, 1e-6f);                 // clip frame 99, the last
  EXPECT_NEAR(slow[99], (0.99f + 0.0f) / 2, 1e-6f);    // halfway back to frame 0
  EXPECT_NEAR(slow[100], 0.0f, 1e-6f);                 // frame 0 again
  EXPECT_TRUE(sfx->isPlaying());
}

TEST_F(AudioMix, TheRecorderPullsEachFrameOfGameTime) {
  AudioClip c = level(0.5f, 44100);
  engine->audio().recorder().keepSamples(44100);
  sfx->playOneShot(ClipRef{&c});
  frames(6);
  const std::vector<float>& kept = engine->audio().recorder().samples();
  ASSERT_EQ(kept.size(), 6u * 735u);  // 1/60 s of frames each
  EXPECT_NEAR(kept.front(), 0.5f, 1e-6f);
  EXPECT_NEAR(kept.back(), 0.5f, 1e-6f);
  EXPECT_NEAR(engine->audio().voices().front().cursorFrames, 6 * 735, 1e-9);
  // Destroyed during a frame, a source is silent in that frame's block.
  engine->world().destroy(sfx->object());
  frames(1);
  EXPECT_EQ(kept.back(), 0.0f);
}

TEST_F(AudioMix, WithoutPullingVoicesAdvanceByGameTime) {
  AudioClip c = level(0.5f, 44100 / 10);  // 0.1 s
  sfx->playOneShot(ClipRef{&c});
  frames(5);
  ASSERT_EQ(engine->audio().voices().size(), 1u);
  EXPECT_NEAR(engine->audio().voices().front().cursorFrames, 5 * 735, 1e-2);
  frames(1);
  EXPECT_TRUE(engine->audio().voices().empty());
}

}  // namespace
}  // namespace sr::test

// The audio device fed from the frame loop, on SDL's dummy driver (no sound card needed):
// each frame pulls from the engine's mixer what keeps the queue a few frames ahead, so the
// voices advance by what is queued; paused, nothing is mixed and the voices wait. Without a
// usable driver the device refuses to open with a message, and the game plays silent.
#include "engine/audio/audio_source.h"
#include "platform/desktop/audio/device_audio_output.h"
#include "tests/support/engine_fixture.h"

#include <SDL2/SDL.h>

namespace sr::test {
namespace {

class DeviceAudioOutputTest : public EngineTest {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string error;
    device = AudioDevice::open(&error);
    ASSERT_TRUE(device) << error;
    output = std::make_unique<DeviceAudioOutput>(*device);
    engine->audio().setOutput(output.get());
    assets.write("scenes/sound.json", R"({"objects": [{"name": "Effects", "components": [{"type": "AudioSource"}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/sound.json"));
    clip.name = "level";
    clip.sampleRateHz = AudioDevice::SampleRate;
    clip.samples.assign(AudioDevice::SampleRate * 2, 0.25f);  // two seconds
  }
  void TearDown() override {
    engine->audio().setOutput(nullptr);
    output.reset();
    device.reset();
  }
  double cursor() const { return engine->audio().voices().front().cursorFrames; }

  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<DeviceAudioOutput> output;
  AudioClip clip;
};

TEST_F(DeviceAudioOutputTest, EachFramePullsWhatKeepsTheQueueAheadAndPausingHoldsTheVoices) {
  probe<AudioSource>("Effects")->playOneShot(ClipRef{&clip});
  frames(1);
  ASSERT_EQ(engine->audio().voices().size(), 1u);
  // Three frames of 1/60 s ahead: 2,400 frames at 48 kHz, all of them mixed from the voice.
  EXPECT_NEAR(cursor(), 2400, 1);
  EXPECT_LE(device->queuedSeconds(), 0.05f + 1e-4f);
  frames(1);
  const double afterTwo = cursor();
  EXPECT_GE(afterTwo, 2400) << "topped up by what the device played meanwhile, never less";
  EXPECT_LE(afterTwo, 2400 + 48000);

  device->setPaused(true);
  frames(3);
  EXPECT_EQ(cursor(), afterTwo) << "nothing mixed while paused: the sound resumes where it stopped";
  device->setPaused(false);
  frames(1);
  EXPECT_GE(cursor(), afterTwo);
}

TEST(AudioDeviceTest, WithoutADriverItRefusesToOpenWithTheCause) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  std::string error;
  EXPECT_EQ(AudioDevice::open(&error), nullptr);
  EXPECT_EQ(error.rfind("audio: ", 0), 0u) << error;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace
}  // namespace sr::test

// The sound recipes and the mixer the game ships: each recipe makes a clip without error that
// is audible, finite and within -1..1 without clipping; the music loop joins without a click;
// the mixer has the two switched parameters at their "on" values.
#include "engine/runtime/engine.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace sr::test {
namespace {

const std::string ShippedAssets = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";

std::vector<std::string> shippedRecipes() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets + "/sounds"))
    if (entry.path().extension() == ".json") paths.push_back("sounds/" + entry.path().filename().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ShippedSounds : public ::testing::Test {
 protected:
  ShippedSounds() { engine.log().useStream(discard); }
  std::ostringstream discard;
  Engine engine{EngineSettings{ShippedAssets, 1}};
};

TEST_F(ShippedSounds, EveryRecipeMakesAnAudibleCleanClip) {
  std::set<std::string> names;
  for (const std::string& path : shippedRecipes()) {
    SCOPED_TRACE(path);
    std::string error;
    const AudioClip* clip = engine.audio().clip(path, &error);
    ASSERT_NE(clip, nullptr) << error;
    names.insert(clip->name);
    double energy = 0;
    float peak = 0;
    bool finite = true;
    for (float s : clip->samples) {
      finite = finite && std::isfinite(s);
      energy += static_cast<double>(s) * s;
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_TRUE(finite);
    const double rms = std::sqrt(energy / clip->frameCount());
    EXPECT_GT(rms, 0.02) << "too quiet to hear";
    EXPECT_LT(peak, 0.99f) << "clips: lower a volume";
    EXPECT_GT(clip->lengthSeconds(), 0.01);
    EXPECT_LT(clip->lengthSeconds(), clip->name == "music" ? 30 : 1.5);
  }
  for (const char* wanted : {"gem", "punch", "whoosh", "click", "gate", "kick", "wall_button", "music"})
    EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

TEST_F(ShippedSounds, TheMusicLoopJoinsWithoutAClick) {
  const AudioClip* music = engine.audio().clip("sounds/music.json");
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->lengthSeconds(), 2);
  // The step from the last sample back to the first is no larger than the steps the music
  // takes anyway; a cut-off note would jump by far more.
  const std::vector<float>& s = music->samples;
  float largestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);
}

// The music is long enough to be made on a thread from its reservation. Whichever way a
// clip is collected (its first play, or the frame's turn once the thread is done), its
// samples are the synthesiser's own, bit for bit; and a library dropped while a thread still
// works waits for it rather than leaving it a freed recipe.
TEST_F(ShippedSounds, AMusicMadeOnAThreadHasTheSynthesisersSamples) {
  SoundRecipe recipe;
  std::string error;
  ASSERT_TRUE(readSoundRecipe(engine.assets(), engine.registry(), "sounds/music.json", recipe, &error)) << error;
  ASSERT_GE(recipe.clipSeconds(), ClipLibrary::BackgroundSeconds);
  const std::vector<float> expected = synthesize(recipe, {}, {}).samples;

  { ClipLibrary dropped(engine.assets(), engine.registry());
    dropped.makeSamples();
    ASSERT_NE(dropped.reserve("sounds/music.json", &error), nullptr) << error; }

  ClipLibrary atPlay(engine.assets(), engine.registry());
  atPlay.makeSamples();
  const AudioClip* music = atPlay.reserve("sounds/music.json", &error);
  ASSERT_NE(music, nullptr) << error;
  EXPECT_FALSE(atPlay.made(*music));
  EXPECT_EQ(static_cast<std::size_t>(music->frameCount()), expected.size());  // known before the samples
  atPlay.make(*music);
  EXPECT_TRUE(atPlay.made(*music));
  EXPECT_TRUE(music->samples == expected);

  ClipLibrary inTurn(engine.assets(), engine.registry());
  const AudioClip* again = inTurn.reserve("sounds/music.json", &error);
  const AudioClip* gem = inTurn.reserve("sounds/gem.json", &error);
  ASSERT_TRUE(again && gem) << error;
  EXPECT_FALSE(inTurn.makeNextPending());  // nothing is made before samples are wanted
  inTurn.makeSamples();                    // reserved first: the thread starts now
  while (!inTurn.made(*again) || !inTurn.made(*gem))
    if (!inTurn.makeNextPending()) inTurn.make(*again);  // the thread was still busy at its turn
  EXPECT_TRUE(again->samples == expected);
}

TEST_F(ShippedSounds, TheMixerExposesTheSwitchedVolumesAtTheirOnValues) {
  EXPECT_EQ(engine.audio().mixer().groupCount(), 3);
  float db = 0;
  ASSERT_TRUE(engine.audio().mixer().parameterDb("MusicVolume", db));
  EXPECT_FLOAT_EQ(db, -10.47f);
  ASSERT_TRUE(engine.audio().mixer().parameterDb("SFXVolume", db));
  EXPECT_FLOAT_EQ(db, 0);
}

}  // namespace
}  // namespace sr::test

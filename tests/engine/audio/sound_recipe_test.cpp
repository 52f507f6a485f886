// Sound recipes: the text files every clip is made from. A good recipe becomes the samples it
// describes; a bad one is refused with the file, line, column and field, and makes no clip.
#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace sr::test {
namespace {

// Writes small JSON recipes as asset files, asks the engine's audio library for the clip of that
// path and measures the samples that come back. Pitch, rests and wrapped tails are judged by
// counting sign changes in a time window, and levels by the peak in a window, so these checks
// don't depend on exact sample values. Refused recipes run as one parameterised test over a table,
// which reuses the same fixture and looks for pieces of the error text. Note names are checked
// directly, without an engine.
class SoundRecipes : public EngineTest {
 protected:
  // Each call overwrites the same file, but the library may answer for a path it has already been
  // asked for without reading again. A test that needs a second clip in one run therefore uses
  // another path or calls makeEngine first.
  const AudioClip* make(const std::string& text, std::string* error = nullptr) {
    assets.write("sounds/test.json", text);
    return engine->audio().clip("sounds/test.json", error);
  }
};

// Sign changes between `from` and `to` seconds, for measuring a tone's pitch.
int crossings(const AudioClip& clip, double from, double to) {
  int count = 0;
  auto first = static_cast<std::size_t>(from * clip.sampleRateHz);
  auto last = static_cast<std::size_t>(to * clip.sampleRateHz);
  // Starting at first + 1 keeps both samples of each pair inside the window, and the size check
  // lets a window reach past the end of the clip. Zero counts as not negative, so silence gives no
  // crossings.
  for (std::size_t i = first + 1; i < last && i < clip.samples.size(); ++i)
    count += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return count;
}

TEST_F(SoundRecipes, AToneHasItsPitchLengthAndEnvelope) {
  // An A4 held 0.5 s at full sustain, released over 0.1 s: 0.6 s of 440 Hz.
  const AudioClip* clip = make(R"({"layers": [{"wave": "sine", "pitch": "A4", "durationSeconds": 0.5,
      "envelope": {"attackSeconds": 0.01, "decaySeconds": 0, "sustainLevel": 1, "releaseSeconds": 0.1}}]})");
  ASSERT_NE(clip, nullptr);
  // The recipe gives no name: "test" is the file name without its folder and extension.
  EXPECT_EQ(clip->name, "test");
  EXPECT_EQ(clip->sampleRateHz, 44100);
  EXPECT_NEAR(clip->lengthSeconds(), 0.6, 1e-3);
  // 2 * 440 * 0.3 is 264 crossings; the margin of 2 covers where the window's edges fall in a
  // cycle.
  EXPECT_NEAR(crossings(*clip, 0.1, 0.4), 2 * 440 * 0.3, 2);  // two crossings a cycle
  auto peakBetween = [&](double from, double to) {
    float peak = 0;
    // Indexes the samples without a bounds check, so windows must stay inside the 0.6 s clip and
    // the rate must be the 44100 expected above.
    for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
      peak = std::max(peak, std::fabs(clip->samples[i]));
    return peak;
  };
  EXPECT_NEAR(peakBetween(0.1, 0.2), 1.0f, 0.01f);   // held at full level
  // The release falls from 1 at 0.5 s to 0 at 0.6 s, so the level is 0.55 as the window opens. The
  // sine reaches a peak about every 1.1 ms, so the largest one comes early, at about 0.54.
  EXPECT_NEAR(peakBetween(0.545, 0.555), 0.54f, 0.03f);  // nearly halfway through the release
  // With an attack of 0.01 s the level at 0.002 s is about 0.2; a tone that started at full level
  // would reach 1 here.
  EXPECT_LT(peakBetween(0.0, 0.002), 0.25f);          // still rising through the attack
}

// With no release, the clip ends where the held time ends, so its last 0.05 s shows the glide
// arriving at its target.
TEST_F(SoundRecipes, APitchGlidesToItsTargetOverTheHeldTime) {
  const AudioClip* clip = make(R"({"layers": [{"wave": "sine", "pitch": 220, "glideTo": 880,
      "durationSeconds": 1, "envelope": {"releaseSeconds": 0}}]})");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(crossings(*clip, 0.0, 0.05), 2 * 0.05 * 225, 4);  // about 220 Hz at the start
  // This expects 86 crossings, where a pitch that stayed at 220 Hz would give 22. The margins are
  // wide because the pitch moves within each window.
  EXPECT_NEAR(crossings(*clip, 0.95, 1.0), 2 * 0.05 * 860, 6);  // about 880 Hz at the end
}

TEST_F(SoundRecipes, ASequencePlaysEachNoteOnItsStepAndRestsAreSilent) {
  const AudioClip* clip = make(R"({"layers": [{"wave": "square", "notes": ["C5", "-", "C5"], "stepSeconds": 0.2,
      "durationSeconds": 0.1, "repeatCount": 2, "envelope": {"attackSeconds": 0, "releaseSeconds": 0}}]})");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->lengthSeconds(), 0.2 * 5 + 0.1, 1e-3);  // six steps, the last one held 0.1 s
  // Despite its name this counts sign changes, which is enough to tell a sounding square wave from
  // silence.
  auto energy = [&](double from, double to) { return crossings(*clip, from, to); };
  for (int step = 0; step < 6; ++step) {
    // The rest is the second of three notes, so over two repeats it falls on steps 1 and 4.
    bool rest = step % 3 == 1;
    // Windows keep 0.01 s away from the note's edges. A C5 crosses zero about 84 times in these
    // 0.08 s, so zero crossings must coincide with a rest.
    EXPECT_EQ(energy(step * 0.2 + 0.01, step * 0.2 + 0.09) == 0, rest) << "step " << step;
    // For step 5 this window starts at 1.11 s, past the end of the 1.1 s clip, and crossings
    // returns 0 there.
    EXPECT_EQ(energy(step * 0.2 + 0.11, step * 0.2 + 0.19), 0) << "after the note of step " << step;
  }
}

TEST_F(SoundRecipes, NoiseIsTheSameForTheSameSeedOnly) {
  auto recipe = [](int seed) {
    return R"({"seed": )" + std::to_string(seed) + R"(, "layers": [{"wave": "noise", "durationSeconds": 0.05}]})";
  };
  // The samples are copied out because the clip came from the engine that makeEngine is about to
  // replace.
  std::vector<float> first = make(recipe(4))->samples;
  makeEngine();  // a new run: the clip is made again from the file
  std::vector<float> again = make(recipe(4))->samples;
  // A separate path, so that the clip already made from sounds/test.json in this run can't be the
  // answer.
  assets.write("sounds/other.json", recipe(5));
  std::vector<float> other = engine->audio().clip("sounds/other.json")->samples;
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(SoundRecipes, ALoopWrapsItsTailToTheStart) {
  // A note that starts 0.1 s before the end and rings on for 0.2 s: its second half is heard
  // at the start of the loop, not cut off.
  const char* layer = R"("layers": [{"wave": "sine", "pitch": 441, "startSeconds": 0.4, "durationSeconds": 0.2,
      "envelope": {"attackSeconds": 0.001, "releaseSeconds": 0}}])";
  // The layer runs from 0.4 s to 0.6 s in a 0.5 s loop, so its last 0.1 s lands on 0 to 0.1 s. At
  // 441 Hz that gives about 79 crossings in the first 0.09 s, well above the 50 asked for.
  const AudioClip* looped = make(std::string(R"({"lengthSeconds": 0.5, "loop": true, )") + layer + "}");
  ASSERT_NE(looped, nullptr);
  EXPECT_EQ(looped->frameCount(), 22050);
  EXPECT_GT(crossings(*looped, 0.0, 0.09), 50);
  // The same layer without the loop flag: its start must stay silent, which shows that the
  // crossings above come from the wrapped tail.
  assets.write("sounds/cut.json", std::string(R"({"lengthSeconds": 0.5, )") + layer + "}");
  EXPECT_EQ(crossings(*engine->audio().clip("sounds/cut.json"), 0.0, 0.09), 0);
}

// For example, Eb3 lies 18 semitones below A4, so its frequency is 440 / 2^1.5, or 155.563 Hz. B-1
// and G9 exercise the low and high octaves, and the flat and sharp cases the accidentals.
TEST(NoteNames, GiveTheirEqualTemperedFrequency) {
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440}, {"A5", 880}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Eb3", 155.563f},
               {"B-1", 15.434f}, {"G9", 12543.85f}};
  for (const Case& c : cases) {
    float hz = 0;
    ASSERT_TRUE(noteFrequency(c.name, hz)) << c.name;
    // The margin is relative, since a fixed one in Hz would be too loose for B-1 or too tight for
    // G9. One part in 10000 is far less than a semitone, which is about 6 percent.
    EXPECT_NEAR(hz, c.hz, c.hz * 1e-4f) << c.name;
  }
  // Covers an empty name, a missing octave, a letter outside the scale, lower case, octaves beyond
  // either end, a double sharp, swapped order and a trailing space.
  for (const char* bad : {"", "A", "H4", "a4", "A10", "C##4", "A-2", "Ab", "4A", "C4 "}) {
    float hz = 0;
    EXPECT_FALSE(noteFrequency(bad, hz)) << '"' << bad << '"';
  }
}

struct Refusal {
  const char* name;
  const char* recipe;
  std::vector<const char*> fragments;  // each must appear in the message
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from SoundRecipes.
class SoundRecipeRefusal : public SoundRecipes, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SoundRecipeRefusal, NamesTheFileAndFieldAndMakesNoClip) {
  const Refusal& c = GetParam();
  std::string error;
  EXPECT_EQ(make(c.recipe, &error), nullptr);
  // Fragments are searched for one by one, so the wording between them may change without breaking
  // a case.
  for (const char* f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << error << "\nlacks: " << f;
  // Asked again, the same refusal comes back without a second read.
  std::string again;
  // Calls clip directly, since make would write the file again. The second string starts empty, so
  // matching the first shows that the refusal filled it in anew.
  EXPECT_EQ(engine->audio().clip("sounds/test.json", &again), nullptr);
  EXPECT_EQ(again, error);
}

// Each recipe spreads over lines so the reported line shows which value was refused.
const Refusal refusals[] = {
    {"NoLayers", "{\n\"volume\": 1\n}", {"assets/sounds/test.json:1:1", "layers: missing"}},
    {"EmptyLayers", "{\n\"layers\": []\n}", {"assets/sounds/test.json:2:", "layers: expected at least one layer"}},
    {"UnknownField", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1}],\n\"tempo\": 120}",
     {"assets/sounds/test.json:2:", "unknown field \"tempo\""}},
    {"LayerWithoutWave", "{\"layers\": [\n{\"pitch\": 440, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:1", "layers.wave: missing"}},
    {"UnknownWave", "{\"layers\": [\n{\"wave\": \"sawtooth\", \"pitch\": 440, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:10", "layers.wave", "sine", "noise", "sawtooth"}},
    {"BadNoteName", "{\"layers\": [{\"wave\": \"sine\",\n\"pitch\": \"H4\", \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:10", "layers.pitch", "note name", "\"H4\""}},
    {"NegativePitch", "{\"layers\": [{\"wave\": \"sine\",\n\"pitch\": -5, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:10", "layers.pitch", "above 0"}},
    {"PitchBeyondFloat", "{\"layers\": [{\"wave\": \"sine\",\n\"pitch\": 1e300, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:10", "layers.pitch", "up to 24000", "1e+300"}},
    {"ToneWithoutPitch", "{\"layers\": [\n{\"wave\": \"square\", \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:2:1", "layers.pitch: missing", "square"}},
    {"NoteWithoutDuration", "{\"layers\": [\n{\"wave\": \"sine\", \"pitch\": 440}]}",
     {"assets/sounds/test.json:2:1", "layers.durationSeconds: missing"}},
    {"NotesWithoutStep", "{\"layers\": [\n{\"wave\": \"sine\", \"notes\": [\"A4\"]}]}",
     {"assets/sounds/test.json:2:1", "layers.stepSeconds", "above 0"}},
    {"ZeroRepeats", "{\"layers\": [{\"wave\": \"sine\", \"notes\": [\"A4\"], \"stepSeconds\": 0.1,\n\"repeatCount\": 0}]}",
     {"assets/sounds/test.json:2:16", "layers.repeatCount", "at least 1"}},
    {"BadNoteInSequence", "{\"layers\": [{\"wave\": \"sine\", \"stepSeconds\": 0.1, \"notes\": [\"A4\",\n\"Q\"]}]}",
     {"assets/sounds/test.json:2:1", "layers.notes", "\"Q\""}},
    {"SustainAboveOne", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1,\n\"envelope\": {\"sustainLevel\": 1.5}}]}",
     {"assets/sounds/test.json:2:30", "layers.envelope.sustainLevel", "expected 0 to 1, got 1.5"}},
    {"NegativeRelease", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1,\n\"envelope\": {\"releaseSeconds\": -1}}]}",
     {"assets/sounds/test.json:2:", "layers.envelope.releaseSeconds", "at least 0"}},
    {"EnvelopeNotAnObject", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1,\n\"envelope\": 3}]}",
     {"assets/sounds/test.json:2:13", "layers.envelope: expected {attackSeconds"}},
    {"LayerLouderThanOne", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1,\n\"volume\": 2}]}",
     {"assets/sounds/test.json:2:11", "layers.volume", "expected 0 to 1, got 2"}},
    {"VolumeAsText", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1,\n\"volume\": \"loud\"}]}",
     {"assets/sounds/test.json:2:11", "layers.volume: expected number, got \"loud\""}},
    {"OddSampleRate", "{\"sampleRateHz\": 22050,\n\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:1:18", "sampleRateHz: expected 44100 or 48000, got 22050"}},
    {"TooLong", "{\"layers\": [{\"wave\": \"sine\", \"pitch\": 440,\n\"durationSeconds\": 100000}]}",
     {"assets/sounds/test.json:1:12", "layers", "more than the 60 s"}},
    {"LoopFlagAsNumber", "{\"loop\": 1,\n\"layers\": [{\"wave\": \"sine\", \"pitch\": 440, \"durationSeconds\": 1}]}",
     {"assets/sounds/test.json:1:10", "loop: expected true or false, got 1"}},
    {"NotJson", "{\"layers\": [\n{\"wave\": \"sine\",, }]}", {"assets/sounds/test.json:2:"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refusal's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
// The last argument names each test after its case instead of its index, so a single refusal can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, SoundRecipeRefusal, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& c) { return std::string(c.param.name); });

// Nothing is written first. The message must give the path with its assets folder, although the
// request was relative to it.
TEST_F(SoundRecipes, AMissingFileIsNamed) {
  std::string error;
  EXPECT_EQ(engine->audio().clip("sounds/nothing.json", &error), nullptr);
  EXPECT_NE(error.find("assets/sounds/nothing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace sr::test

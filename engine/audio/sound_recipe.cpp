/*
 * Reads sound recipes and checks them, and works out the envelope levels and clip lengths that
 * synthesis uses. The nested parts have their own check hooks, and the recipe's hook adds up the
 * layers' end times, so it needs layers whose step and repeat values are already valid. A check
 * stops at its first fault, relying on refuseField returning false. Clip length is derived from
 * the recipe alone, so it is known before samples exist.
 */
#include "engine/audio/sound_recipe.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/asset_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sr {

// Parses a letter, an optional # or b, and one octave digit with an optional minus, and leaves hz
// alone on failure. For "C#5" the semitone is 0 + 1, the MIDI number 12 * 6 + 1 = 73, and the
// result 440 * 2^(4/12), about 554.4 Hz. An accidental may cross the octave: "Cb4" gives 59, the
// same as "B3".
bool noteFrequency(const std::string& name, float& hz) {
  static constexpr int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = semitoneOfLetter[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  bool negative = i < name.size() && name[i] == '-';
  if (negative) ++i;
  // Exactly one character must remain. The length is tested first, so "C#", where i is already at
  // the end, is refused before name[i] is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
  int octave = (name[i] - '0') * (negative ? -1 : 1);
  // The only negative octave is -1; this also refuses "-0".
  if (negative && octave != -1) return false;
  int midi = 12 * (octave + 1) + semitone;  // A4 is 69
  hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
  return true;
}

bool FieldCodec<Pitch>::read(const nlohmann::json& j, Pitch& out, FieldReader& r) {
  const char* expected =
      "expected a frequency in Hz (above 0, up to 24000), a note name like \"A4\" or \"C#5\", or \"-\" for a rest, got ";
  if (j.is_number()) {
    // Compared as a double: narrowing one beyond float's range (1e300) is undefined.
    const double hz = j.get<double>();
    // Zero is refused as a number, so a rest has to be written as "-". The negated comparison
    // catches NaN as well.
    if (!(hz > 0) || hz > 24000) return r.refuse(j, expected + describeJson(j));
    out.hz = static_cast<float>(hz);
    return true;
  }
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    if (text == "-") {
      out.hz = 0;
      return true;
    }
    if (noteFrequency(text, out.hz)) return true;
  }
  return r.refuse(j, expected + describeJson(j));
}

namespace {

// "0.5", "44100", "1e+06": short enough for a message.
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

bool checkAtLeast(FieldCheck& check, const char* field, float value, float min) {
  if (value >= min) return true;
  return check.refuseField(field, "expected at least " + number(min) + ", got " + number(value));
}

bool checkWithin(FieldCheck& check, const char* field, float value, float min, float max) {
  if (value >= min && value <= max) return true;
  return check.refuseField(field, "expected " + number(min) + " to " + number(max) + ", got " + number(value));
}

}  // namespace

void Envelope::reflect(StructBuilder<Envelope>& s) {
  s.field("attackSeconds", &Envelope::attackSeconds)
      .field("decaySeconds", &Envelope::decaySeconds)
      .field("sustainLevel", &Envelope::sustainLevel)
      .field("releaseSeconds", &Envelope::releaseSeconds);
}

void Envelope::onAfterFieldsRead(FieldCheck& check) {
  checkAtLeast(check, "attackSeconds", attackSeconds, 0) && checkAtLeast(check, "decaySeconds", decaySeconds, 0) &&
      checkWithin(check, "sustainLevel", sustainLevel, 0, 1) &&
      checkAtLeast(check, "releaseSeconds", releaseSeconds, 0);
}

// With attackSeconds 0.1, decaySeconds 0.2 and sustainLevel 0.5, t = 0.2 is halfway through the
// decay and gives 1 - 0.5 * 0.5 = 0.75. A zero attack or decay never divides, because t, which
// must not be negative, then fails the comparison before it.
float Envelope::heldLevelAt(float t) const {
  if (t < attackSeconds) return t / attackSeconds;
  t -= attackSeconds;
  if (t < decaySeconds) return 1.0f - (1.0f - sustainLevel) * (t / decaySeconds);
  return sustainLevel;
}

float Envelope::levelAt(float t, float heldSeconds) const {
  if (t < 0) return 0;
  if (t < heldSeconds) return heldLevelAt(t);
  // The release starts from wherever the note had got to, so a short note does not jump.
  if (releaseSeconds <= 0) return 0;
  float u = t - heldSeconds;
  // With a 0.1 s attack, a note held for 0.05 s has reached 0.5, so halfway through its release
  // the level is 0.25, whatever the sustain level is.
  return u >= releaseSeconds ? 0 : heldLevelAt(heldSeconds) * (1.0f - u / releaseSeconds);
}

void SoundLayer::reflect(StructBuilder<SoundLayer>& s) {
  s.required("wave", &SoundLayer::wave)
      .field("volume", &SoundLayer::volume)
      .field("startSeconds", &SoundLayer::startSeconds)
      .field("pitch", &SoundLayer::pitch)
      .field("glideTo", &SoundLayer::glideTo)
      .field("durationSeconds", &SoundLayer::durationSeconds)
      .field("envelope", &SoundLayer::envelope)
      .field("notes", &SoundLayer::notes)
      .field("stepSeconds", &SoundLayer::stepSeconds)
      .field("repeatCount", &SoundLayer::repeatCount);
}

void SoundLayer::onAfterFieldsRead(FieldCheck& check) {
  if (!checkWithin(check, "volume", volume, 0, 1) || !checkAtLeast(check, "startSeconds", startSeconds, 0) ||
      !checkAtLeast(check, "durationSeconds", durationSeconds, 0))
    return;
  bool tone = wave != Waveform::Noise;
  // A sequence may leave durationSeconds at 0, because heldSeconds then falls back to stepSeconds.
  // The step must be above 0 for that fallback to give a usable held time.
  if (isSequence()) {
    if (!(stepSeconds > 0)) {
      check.refuseField("stepSeconds", "a layer with notes needs stepSeconds above 0");
      return;
    }
    if (repeatCount < 1) check.refuseField("repeatCount", "expected at least 1, got " + std::to_string(repeatCount));
    return;
  }
  if (!(durationSeconds > 0))
    check.refuseField("durationSeconds", "missing: a single note needs its held time in seconds above 0 "
                                         "(or give notes and stepSeconds)");
  else if (tone && pitch.isRest())
    check.refuseField("pitch", "missing: a " + std::string(EnumNames<Waveform>::names[static_cast<int>(wave)]) +
                                   " note needs a pitch in Hz or a note name");
}

float SoundLayer::endSeconds() const {
  // Rests count as steps: four entries at 0.25 s repeated twice start their last step at 0.25 * 7
  // = 1.75 s. The count is unsigned, so the subtraction needs repeatCount to be at least 1, as the
  // layer check demands.
  float lastStart = isSequence() ? stepSeconds * static_cast<float>(notes.size() * repeatCount - 1) : 0;
  return startSeconds + lastStart + heldSeconds() + envelope.releaseSeconds;
}

void SoundRecipe::reflect(StructBuilder<SoundRecipe>& s) {
  s.field("sampleRateHz", &SoundRecipe::sampleRateHz)
      .field("lengthSeconds", &SoundRecipe::lengthSeconds)
      .field("volume", &SoundRecipe::volume)
      .field("loop", &SoundRecipe::loop)
      .field("seed", &SoundRecipe::seed)
      .required("layers", &SoundRecipe::layers);
}

void SoundRecipe::onAfterFieldsRead(FieldCheck& check) {
  if (sampleRateHz != 44100 && sampleRateHz != 48000) {
    check.refuseField("sampleRateHz", "expected 44100 or 48000, got " + std::to_string(sampleRateHz));
    return;
  }
  if (!checkWithin(check, "volume", volume, 0, 1) ||
      !checkWithin(check, "lengthSeconds", lengthSeconds, 0, MaxLengthSeconds))
    return;
  if (layers.empty()) {
    check.refuseField("layers", "expected at least one layer");
    return;
  }
  // An explicit length was limited above, so only a length derived from the notes still needs the
  // check.
  if (lengthSeconds == 0 && clipSeconds() > MaxLengthSeconds)
    check.refuseField("layers", "the notes last " + number(clipSeconds()) + " s, more than the " +
                                    number(MaxLengthSeconds) + " s a clip may have");
}

float SoundRecipe::clipSeconds() const {
  // An explicit length wins even when notes run past it; synthesis then cuts them off, or wraps
  // them in a looping clip.
  if (lengthSeconds > 0) return lengthSeconds;
  float end = 0;
  for (const SoundLayer& l : layers) end = std::max(end, l.endSeconds());
  return end;
}

int SoundRecipe::clipFrames() const {
  const double seconds = clipSeconds();
  // 0.4 s at 44100 Hz gives 17640 frames; rounding absorbs the small error of a float such as 0.4.
  // The minimum of one keeps the sample buffer from being empty, which synthesis needs because a
  // looping clip takes positions modulo its size.
  return std::max(1, static_cast<int>(std::lround(seconds * sampleRateHz)));
}

bool readSoundRecipe(const AssetLoader& assets, const TypeRegistry& registry, const std::string& assetPath,
                     SoundRecipe& out, std::string* error) {
  auto document = assets.readJson(assetPath, error);
  if (!document) return false;
  // Starts from the defaults, so values from an earlier use of out cannot remain in fields the
  // file omits. When the document cannot be read, out is left as it was.
  out = SoundRecipe{};
  return readStructAsset(*document, out, registry, error);
}

}  // namespace sr

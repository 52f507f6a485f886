#pragma once
// Sound recipes: the small text files in assets/sounds/ from which every clip is made. A
// recipe is a list of layers that are summed; a layer is one note or a sequence of notes of
// one waveform, each note shaped by an envelope and optionally gliding in pitch. The clip
// library reads and synthesises them at load time (sound_synth.h).
//
//   { "sampleRateHz": 44100,            // 44100 or 48000 (default 44100)
//     "lengthSeconds": 0.4,             // default: where the last note has faded out
//     "volume": 0.9,                    // 0..1, applied to the sum (default 1)
//     "loop": false,                    // true: what sounds past the end wraps to the start,
//                                       //   so a music loop joins without a click
//     "seed": 1,                        // noise layers draw from it: same seed, same samples
//     "layers": [
//       { "wave": "sine",               // sine, square, saw, triangle or noise (required)
//         "pitch": "E6",                // Hz or a note name ("A4" = 440 Hz, "C#5", "Eb3");
//                                       //   for noise the low-pass cutoff (absent: white)
//         "glideTo": 880,               // optional: pitch (or cutoff) reached at the note's end
//         "startSeconds": 0.05,         // when the layer begins (default 0)
//         "durationSeconds": 0.1,       // how long each note is held before its release
//         "volume": 0.6,                // 0..1 (default 1)
//         "envelope": { "attackSeconds": 0.002, "decaySeconds": 0.08,
//                       "sustainLevel": 0.3, "releaseSeconds": 0.2 },
//         // a sequence instead of one note: one note per step, "-" is a rest;
//         // durationSeconds then defaults to stepSeconds
//         "notes": ["C4", "E4", "-", "G4"], "stepSeconds": 0.25, "repeatCount": 2 } ] }
//
// Every value is checked when read: a missing or wrong field is refused with the file, line,
// column and field path ("assets/sounds/gem.json:6:15: layers.wave: expected one of ...").

#include "engine/core/field_codec.h"
#include "engine/core/struct_codec.h"

#include <array>
#include <string>
#include <vector>

namespace sr {

class AssetLoader;
class TypeRegistry;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

template <>
struct EnumNames<Waveform> {
  static constexpr std::array<const char*, 5> names{"sine", "square", "saw", "triangle", "noise"};
};

// A frequency in Hz; 0 is a rest (or "none" where a pitch is optional).
struct Pitch {
  float hz = 0;
  bool isRest() const { return hz <= 0; }
};

// The frequency of a note name: "A4" = 440 Hz, "C#5", "Eb3", octaves -1 to 9. False when the
// text is not a note name.
bool noteFrequency(const std::string& name, float& hz);

template <>
struct FieldCodec<Pitch> {
  static bool read(const nlohmann::json& j, Pitch& out, FieldReader& r);
  static nlohmann::json write(const Pitch& p) { return p.hz; }
  static void copy(const Pitch& src, Pitch& dst, const CopyMap&) { dst = src; }
};

// Attack, decay, sustain, release. A note rises to full level over attackSeconds, falls to
// sustainLevel over decaySeconds, holds until its held time ends, then fades out over
// releaseSeconds. sustainLevel 0 makes a percussive note; decay 0 a simple attack-release.
struct Envelope {
  float attackSeconds = 0.005f;  // short defaults keep notes from clicking
  float decaySeconds = 0;
  float sustainLevel = 1;
  float releaseSeconds = 0.02f;

  static void reflect(StructBuilder<Envelope>& s);
  void onAfterFieldsRead(FieldCheck& check);
  // The level (0..1) at `t` seconds into a note held for `heldSeconds`.
  float levelAt(float t, float heldSeconds) const;
  // The level `t` seconds into a note still held: attack, decay, then the sustain level.
  float heldLevelAt(float t) const;
};

struct SoundLayer {
  Waveform wave = Waveform::Sine;
  float volume = 1;
  float startSeconds = 0;
  Pitch pitch;
  Pitch glideTo;
  float durationSeconds = 0;
  Envelope envelope;
  std::vector<Pitch> notes;
  float stepSeconds = 0;
  int repeatCount = 1;

  static void reflect(StructBuilder<SoundLayer>& s);
  void onAfterFieldsRead(FieldCheck& check);
  bool isSequence() const { return !notes.empty(); }
  // The held time of each note (durationSeconds, or stepSeconds in a sequence without one).
  float heldSeconds() const { return durationSeconds > 0 ? durationSeconds : stepSeconds; }
  // When the last note of the layer has faded out, from the start of the clip.
  float endSeconds() const;
};

struct SoundRecipe {
  // Longer clips are refused: a typo ("durationSeconds": 100000) must not fill the memory.
  static constexpr float MaxLengthSeconds = 60;

  int sampleRateHz = 44100;
  float lengthSeconds = 0;
  float volume = 1;
  bool loop = false;
  int seed = 1;
  std::vector<SoundLayer> layers;

  static void reflect(StructBuilder<SoundRecipe>& s);
  void onAfterFieldsRead(FieldCheck& check);
  // The clip's length: lengthSeconds, or where the last layer has faded out.
  float clipSeconds() const;
  // The clip's length in frames at sampleRateHz (at least one): what the samples will number.
  int clipFrames() const;
};

// Reads the recipe at `assetPath` ("sounds/gem.json"). False with `error` naming the file,
// line, column and field when it is missing or refused.
bool readSoundRecipe(const AssetLoader& assets, const TypeRegistry& registry, const std::string& assetPath,
                     SoundRecipe& out, std::string* error);

}  // namespace sr

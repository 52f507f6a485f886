/*
 * Parses and checks the JSON of one particle effect, stopping at the first fault. The entry
 * function at the end creates the effect and lends it to an EffectReader, which fills it field by
 * field; optional fields that are absent keep the effect's own defaults. Refusals go through a
 * single AssetReader, which holds the message. On a fault the half-filled effect is discarded, so
 * the steps may write to it before they have finished checking.
 */
#include "engine/particles/particle_effect_reader.h"

#include "engine/assets/asset_reader.h"
#include "engine/render/texture_library.h"

#include <algorithm>
#include <cstdio>

namespace sr {

using nlohmann::json;

namespace {

constexpr float MaxSeconds = 60;
// Above zero, so that a particle's age can be divided by its lifetime.
constexpr float MinSeconds = 0.001f;
// Bounds both maxParticles and the count of each single burst.
constexpr int MaxParticleCount = 100000;

// A number that a float holds: narrowing a larger one (1e300) is undefined, so it is refused
// before any get<float>().
bool isFloat(const json& j) { return j.is_number() && fitsFloat(j); }

// "0.001", "60": the limits as a person writes them, not every digit of the float.
std::string number(float f) {
  // %g writes at most six significant digits, so 32 characters are ample. It also hides the
  // float's rounding: 0.001f prints as 0.001.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
  return text;
}

// Serves one document and one effect, both held by reference, so they must outlive it. The lists
// are appended to, so the effect has to start out empty.
class EffectReader {
 public:
  EffectReader(const JsonDocument& document, TextureLibrary* textures, ParticleEffect& out)
      : doc_(document), reader_(document), textures_(textures), out_(out) {}

  bool read();
  const std::string& error() const { return reader_.error(); }

 private:
  bool readRange(const char* key, FloatRange& out, float min, float max);
  bool readBursts();
  bool readSizeKeys();
  bool readColorKeys();
  // Checks the [t, value] shape of key `i` of `list` under `label`; false after refusing.
  bool checkKey(const json& key, const std::string& label, float previousT, bool first);
  bool readSpace();
  bool readTexture();

  const JsonDocument& doc_;
  AssetReader reader_;
  // May be null; then an effect that names a texture is refused, and one without still reads.
  TextureLibrary* textures_;
  ParticleEffect& out_;
};

bool EffectReader::read() {
  if (!reader_.expectObject({"durationSeconds", "loop", "ratePerSecond", "bursts", "maxParticles", "lifetimeSeconds",
                             "speed", "size", "spreadDegrees", "radius", "space", "gravity", "sizeOverLife",
                             "colorOverLife", "texture", "additive"}))
    return false;
  // Comes before the bursts, whose times are checked against this length.
  if (!reader_.readNumber("durationSeconds", out_.durationSeconds, MinSeconds, MaxSeconds, false)) return false;
  if (!reader_.read("loop", out_.loop, false)) return false;
  if (!reader_.readNumber("ratePerSecond", out_.ratePerSecond, 0, 10000, false)) return false;
  if (!reader_.readInt("maxParticles", out_.maxParticles, 1, MaxParticleCount, false)) return false;
  if (!readBursts()) return false;
  // Needs both the rate and the bursts read. The default rate is 0, so a file that gives neither
  // is refused; a non-empty list is enough, since each burst holds at least one particle.
  if (out_.ratePerSecond <= 0 && out_.bursts.empty())
    return reader_.refuseField(doc_.root(), "ratePerSecond",
                               "the effect emits nothing: give \"ratePerSecond\" above 0 or at least one burst");
  // The three ranges are required, unlike the other fields: readRange refuses a missing one.
  if (!readRange("lifetimeSeconds", out_.lifetimeSeconds, MinSeconds, MaxSeconds)) return false;
  if (!readRange("speed", out_.speed, 0, 1000)) return false;
  if (!readRange("size", out_.size, 0, 1000)) return false;
  if (!reader_.readNumber("spreadDegrees", out_.spreadDegrees, 0, 180, false)) return false;
  if (!reader_.readNumber("radius", out_.radius, 0, 1000, false)) return false;
  if (!reader_.readNumber("gravity", out_.gravity, -1000, 1000, false)) return false;
  if (!readSpace() || !readSizeKeys() || !readColorKeys() || !readTexture()) return false;
  return reader_.read("additive", out_.additive, false);
}

// Takes a constant or a pair: 2 gives min = max = 2, and [1, 3] gives min 1 and max 3. Both ends
// of a pair must lie within the limits.
bool EffectReader::readRange(const char* key, FloatRange& out, float min, float max) {
  const std::string expected = "a number from " + number(min) + " to " + number(max) + " or [min, max] of them";
  const json* value = reader_.member(key);
  if (!value) return reader_.refuseField(doc_.root(), key, "missing (expected " + expected + ")");
  auto fits = [&](const json& j) {
    // isFloat comes first because it guards the narrowing. Comparing as floats lets the limit
    // itself pass: a 0.001 in the file rounds to the same float as MinSeconds, while as a double
    // it would be slightly smaller and be refused.
    return isFloat(j) && j.get<float>() >= min && j.get<float>() <= max;
  };
  if (fits(*value)) {
    out.min = out.max = value->get<float>();
    return true;
  }
  if (value->is_array() && value->size() == 2 && fits((*value)[0]) && fits((*value)[1])) {
    out.min = (*value)[0].get<float>();
    out.max = (*value)[1].get<float>();
    if (out.min <= out.max) return true;
    // Reached when both numbers fit but stand in the wrong order, as in [3, 1]; other bad pairs
    // get the general message below.
    return reader_.refuseField(*value, key, "expected [min, max] with min <= max, got " + value->dump());
  }
  return reader_.refuseField(*value, key, "expected " + expected + ", got " + describeJson(*value));
}

bool EffectReader::readBursts() {
  const json* list = reader_.member("bursts");
  if (!list) return true;
  if (!list->is_array()) return reader_.refuseField(*list, "bursts", "expected a list of {\"timeSeconds\": ..., \"count\": ...}, got " + describeJson(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& b = (*list)[i];
    const std::string label = "bursts[" + std::to_string(i) + "]";
    if (!b.is_object()) return reader_.refuseField(b, label.c_str(), "expected {\"timeSeconds\": ..., \"count\": ...}, got " + describeJson(b));
    // checkKeys takes no label, so the entry is named beforehand.
    reader_.setField(label);
    if (!reader_.checkKeys(b, {"timeSeconds", "count"})) return false;
    ParticleBurst burst;
    auto time = b.find("timeSeconds");
    if (time != b.end()) {
      // Both ends are allowed: in a cycle of 2 seconds a burst at 2 is accepted and one at 2.5
      // refused. Without a time the burst stays at 0, the start of the cycle.
      if (!isFloat(*time) || time->get<float>() < 0 || time->get<float>() > out_.durationSeconds)
        return reader_.refuseField(*time, (label + ".timeSeconds").c_str(),
                                   "expected a time within the cycle (0 to " + number(out_.durationSeconds) + "), got " + describeJson(*time));
      burst.timeSeconds = time->get<float>();
    }
    auto count = b.find("count");
    if (count == b.end()) return reader_.refuseField(b, label.c_str(), "missing \"count\" (a whole number of particles)");
    // A value written as 3.0 is not an integer to the JSON library and is refused. Reading 64 bits
    // before the range check keeps 5000000000 from being cut down to some valid int; the cast
    // below is then exact.
    if (!count->is_number_integer() || count->get<std::int64_t>() < 1 || count->get<std::int64_t>() > MaxParticleCount)
      return reader_.refuseField(*count, (label + ".count").c_str(),
                                 "expected a whole number from 1 to " + std::to_string(MaxParticleCount) + ", got " + describeJson(*count));
    burst.count = static_cast<int>(count->get<std::int64_t>());
    out_.bursts.push_back(burst);
  }
  // The file may list bursts in any order, but ParticleEffect promises them by time. The stable
  // sort keeps bursts at the same time in file order.
  std::stable_sort(out_.bursts.begin(), out_.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.timeSeconds < b.timeSeconds; });
  return true;
}

// Checks just the shape and the time; the value in key[1] is left to the caller, as its type
// differs between the lists.
bool EffectReader::checkKey(const json& key, const std::string& label, float previousT, bool first) {
  if (!key.is_array() || key.size() != 2 || !isFloat(key[0]))
    return reader_.refuseField(key, label.c_str(), "expected a key [t, value] with t from 0 to 1, got " + describeJson(key));
  const float t = key[0].get<float>();
  if (!(t >= 0 && t <= 1)) return reader_.refuseField(key[0], label.c_str(), "expected t from 0 to 1, got " + describeJson(key[0]));
  // Sampling scans forward and relies on ascending times. Equal times are allowed and make a step:
  // with two keys at 0.5, the curve reaches the first one's value at 0.5 and goes on from the
  // second's.
  if (!first && t < previousT)
    return reader_.refuseField(key[0], label.c_str(), "key times must not go back (" + describeJson(key[0]) + " after " + number(previousT) + ")");
  return true;
}

bool EffectReader::readSizeKeys() {
  const json* list = reader_.member("sizeOverLife");
  if (!list) return true;
  // An empty list is refused; a constant size is written by leaving the field out.
  if (!list->is_array() || list->empty())
    return reader_.refuseField(*list, "sizeOverLife", "expected a list of at least one key [t, factor], got " + describeJson(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& k = (*list)[i];
    const std::string label = "sizeOverLife[" + std::to_string(i) + "]";
    // For i above 0 the previous key has been stored, because a refused key ends the loop, so
    // back() is valid.
    if (!checkKey(k, label, i ? out_.sizeOverLife.back().t : 0, i == 0)) return false;
    if (!isFloat(k[1]) || k[1].get<float>() < 0)
      return reader_.refuseField(k[1], label.c_str(), "expected a size factor, 0 or more, got " + describeJson(k[1]));
    out_.sizeOverLife.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  return true;
}

bool EffectReader::readColorKeys() {
  const json* list = reader_.member("colorOverLife");
  if (!list) return true;
  if (!list->is_array() || list->empty())
    return reader_.refuseField(*list, "colorOverLife", "expected a list of at least one key [t, colour], got " + describeJson(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& k = (*list)[i];
    const std::string label = "colorOverLife[" + std::to_string(i) + "]";
    if (!checkKey(k, label, i ? out_.colorOverLife.back().t : 0, i == 0)) return false;
    ColorKey key{k[0].get<float>(), Color::white()};
    // The colour codec takes no label either, so the key is named here for its messages.
    reader_.setField(label);
    if (!FieldCodec<Color>::read(k[1], key.color, reader_)) return false;
    out_.colorOverLife.push_back(key);
  }
  return true;
}

bool EffectReader::readSpace() {
  const json* space = reader_.member("space");
  if (!space) return true;
  // The match is exact, including case. A value that is not a string equals neither word and is
  // refused by the last branch.
  if (*space == "world") out_.space = ParticleSpace::World;
  else if (*space == "local") out_.space = ParticleSpace::Local;
  else return reader_.refuseField(*space, "space", "expected \"world\" or \"local\", got " + describeJson(*space));
  return true;
}

bool EffectReader::readTexture() {
  const json* texture = reader_.member("texture");
  // An explicit null means the same as no field: the texture stays null and the backend draws its
  // own dot.
  if (!texture || texture->is_null()) return true;
  if (!texture->is_string())
    return reader_.refuseField(*texture, "texture", "expected the name or file path of a texture, got " + describeJson(*texture));
  if (!textures_) return reader_.refuseField(*texture, "texture", "textures cannot be named here");
  std::string error;
  out_.texture = textures_->get(texture->get<std::string>(), &error);
  // A texture that cannot be had refuses the whole effect, with the library's own message placed
  // at this field.
  if (!out_.texture) return reader_.refuseField(*texture, "texture", error);
  return true;
}

}  // namespace

// Returns null on a fault and sets error just then; on success error is left as it was.
std::unique_ptr<ParticleEffect> readParticleEffect(const JsonDocument& document, const std::string& assetPath,
                                                   TextureLibrary* textures, std::string& error) {
  auto effect = std::make_unique<ParticleEffect>();
  effect->assetPath = assetPath;
  EffectReader reader(document, textures, *effect);
  if (!reader.read()) {
    error = reader.error();
    return nullptr;
  }
  return effect;
}

}  // namespace sr

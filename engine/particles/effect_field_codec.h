#pragma once
// The "effect" field of a ParticleEmitter: the path of a particle effect asset. A scene or
// template that names one has it read while the file is built, so a missing or bad effect
// refuses the whole scene with the scene's file, line, object and field, followed by the
// effect file's own located fault:
//   assets/scenes/level_01.json:88:19: object "Player/FireVFX": ParticleEmitter.effect:
//   assets/effects/fire.json:6:14: speed: expected a number from 0 to 1000 or [min, max]...
// Outside a scene load (no engine to read with) the path is kept and checked on first use.

#include "engine/core/field_codec.h"

#include <string>

namespace sr {

struct EffectPath {
  std::string path;  // relative to the assets folder; empty: none
};

template <>
struct FieldCodec<EffectPath> {
  static bool read(const nlohmann::json& j, EffectPath& out, FieldReader& r);
  static bool readText(JsonCursor& c, EffectPath& out, FieldTextReader& r);
  static nlohmann::json write(const EffectPath& v) { return v.path; }
  static void copy(const EffectPath& src, EffectPath& dst, const CopyMap&) { dst = src; }
};

}  // namespace sr

/*
 * Reads an effect's path either from a parsed JSON value or straight from a text cursor. Both ways
 * look the effect up when the reader has an engine, and write the result only once that has
 * succeeded.
 */
#include "engine/particles/effect_field_codec.h"

#include "engine/runtime/engine.h"

namespace sr {

bool FieldCodec<EffectPath>::read(const nlohmann::json& j, EffectPath& out, FieldReader& r) {
  if (!j.is_string())
    return r.refuse(j, "expected the path of a particle effect asset (\"effects/puff.json\"), got " + describeJson(j));
  std::string path = j.get<std::string>();
  if (Engine* engine = r.engine()) {
    // The world caches the result, so the emitter's own look-up later is cheap.
    std::string error;
    if (!engine->particles().effect(path, error)) return r.refuse(j, error);
  }
  out.path = std::move(path);
  return true;
}

// Failure is a bare false here: the look-up's message is dropped.
bool FieldCodec<EffectPath>::readText(JsonCursor& c, EffectPath& out, FieldTextReader& r) {
  std::string_view text;
  if (!c.readString(text)) return false;
  std::string path(text);
  if (Engine* engine = r.engine()) {
    std::string error;
    if (!engine->particles().effect(path, error)) return false;
  }
  out.path = std::move(path);
  return true;
}

}  // namespace sr

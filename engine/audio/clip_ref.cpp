/*
 * Turns a clip's asset path in a scene field into a pointer from the engine's clip library, and
 * back into the path when written. Both readers empty the field first, then go through reserve;
 * one reports why it refused, the other only returns false.
 */
#include "engine/audio/clip_ref.h"

#include "engine/audio/audio_system.h"
#include "engine/runtime/engine.h"

namespace sr {

bool FieldCodec<ClipRef>::read(const nlohmann::json& j, ClipRef& out, FieldReader& r) {
  out = {};
  if (j.is_null()) return true;
  if (!j.is_string())
    return r.refuse(j, "expected the asset path of a sound recipe (\"sounds/gem.json\") or null, got " +
                           describeJson(j));
  Engine* engine = r.engine();
  if (!engine) return r.refuse(j, "a clip cannot be named in this file");
  std::string error;
  out.clip = engine->audio().clips().reserve(j.get<std::string>(), &error);
  if (!out.clip) return r.refuse(j, error);
  return true;
}

bool FieldCodec<ClipRef>::readText(JsonCursor& c, ClipRef& out, FieldTextReader& r) {
  out = {};
  // Anything but a string has to be null, which succeeds with the clip left empty.
  if (c.peek() != JsonCursor::Kind::String) return c.readNull();
  std::string_view path;
  Engine* engine = r.engine();
  if (!c.readString(path) || !engine) return false;
  std::string error;
  out.clip = engine->audio().clips().reserve(std::string(path), &error);
  return out.clip != nullptr;
}

nlohmann::json FieldCodec<ClipRef>::write(const ClipRef& v) {
  return v ? nlohmann::json(v->assetPath) : nlohmann::json(nullptr);
}

}  // namespace sr

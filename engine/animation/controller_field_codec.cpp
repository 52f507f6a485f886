/*
 * Reads a controller path from parsed JSON or straight from text and, when an engine is present,
 * has the animation system load the asset first, so that a path it cannot load is rejected and
 * `out` keeps its old value.
 */
#include "engine/animation/controller_field_codec.h"

#include "engine/runtime/engine.h"

namespace sr {

bool FieldCodec<ControllerPath>::read(const nlohmann::json& j, ControllerPath& out, FieldReader& r) {
  if (!j.is_string())
    return r.refuse(j, "expected the path of a state machine asset (\"animations/runner.json\"), got " + describeJson(j));
  std::string path = j.get<std::string>();
  if (Engine* engine = r.engine()) {
    // The system caches the result, so the Animator's own load later costs a look-up.
    std::string error;
    if (!engine->animation().controller(path, error)) return r.refuse(j, error);
  }
  out.path = std::move(path);
  return true;
}

bool FieldCodec<ControllerPath>::readText(JsonCursor& c, ControllerPath& out, FieldTextReader& r) {
  std::string_view text;
  if (!c.readString(text)) return false;
  std::string path(text);
  if (Engine* engine = r.engine()) {
    std::string error;
    // The fault text is dropped here; the caller learns only that the read failed.
    if (!engine->animation().controller(path, error)) return false;
  }
  out.path = std::move(path);
  return true;
}

}  // namespace sr

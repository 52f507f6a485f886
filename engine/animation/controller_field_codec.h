#pragma once
// The "controller" field of an Animator: the path of a state machine asset. A scene or
// template that names one has it read while the file is built, so a missing or bad state
// machine refuses the whole scene with the scene's file, line, object and field, followed by
// the asset's own located fault:
//   assets/scenes/level_01.json:40:23: object "Player/Model": Animator.controller:
//   assets/animations/runner.json:12:30: states[1] "Run".clip.lengthSeconds: expected ...
// Outside a scene load (no engine to read with) the path is kept and checked on first use.

#include "engine/core/field_codec.h"

#include <string>

namespace sr {

struct ControllerPath {
  std::string path;  // relative to the assets folder; empty: none
};

template <>
struct FieldCodec<ControllerPath> {
  static bool read(const nlohmann::json& j, ControllerPath& out, FieldReader& r);
  static bool readText(JsonCursor& c, ControllerPath& out, FieldTextReader& r);
  static nlohmann::json write(const ControllerPath& v) { return v.path; }
  static void copy(const ControllerPath& src, ControllerPath& dst, const CopyMap&) { dst = src; }
};

}  // namespace sr

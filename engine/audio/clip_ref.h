#pragma once
// ClipRef: a clip held as a component field and named in scene files by its recipe's asset
// path ("collectGem": "sounds/gem.json"; null leaves it empty). Reading the field reads and
// checks the recipe at once, at scene load, so a missing or refused recipe refuses the scene
// with the scene's file, line, object and field, followed by the recipe's own located fault.
// The samples are made later (clip_library.h): at the clip's first play, or one clip a frame
// before that. Clips live as long as the engine (the clip library never frees one), so the
// pointer stays valid across frames and copies share it.

#include "engine/audio/audio_clip.h"
#include "engine/core/field_codec.h"

namespace sr {

struct ClipRef {
  const AudioClip* clip = nullptr;

  explicit operator bool() const { return clip != nullptr; }
  const AudioClip* operator->() const { return clip; }
  bool operator==(const ClipRef&) const = default;
};

template <>
struct FieldCodec<ClipRef> {
  static bool read(const nlohmann::json& j, ClipRef& out, FieldReader& r);
  static bool readText(JsonCursor& c, ClipRef& out, FieldTextReader& r);
  static nlohmann::json write(const ClipRef& v);
  static void copy(const ClipRef& src, ClipRef& dst, const CopyMap&) { dst = src; }
};

}  // namespace sr

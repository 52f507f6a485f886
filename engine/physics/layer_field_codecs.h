#pragma once
// Field codecs for collision layers, so colliders and game components keep layers and layer
// masks as fields that scene files set:
//   "layer": "Enemy"                 a layer by its name (LayerNames), or 9 by its number;
//                                    null or absent: the collider's object's layer
//   "hitLayers": ["Enemy", 10]       a mask as the list of its layers (names or numbers)
//   "hitLayers": 1536                a mask as its bits in one integer
// An unknown name or a number outside 0..31 is refused with the scene's file, line, object
// and field, and the named layers are listed so the fix is in the message.

#include "engine/core/field_codec.h"
#include "engine/physics/layer_mask.h"

namespace sr {

// The layer a collider is on: 0..31, or OfObject for its object's layer.
struct Layer {
  static constexpr int OfObject = -1;
  int index = OfObject;
  constexpr bool operator==(const Layer&) const = default;
};

template <>
struct FieldCodec<Layer> {
  static bool read(const nlohmann::json& j, Layer& out, FieldReader& r);
  static bool readText(JsonCursor& c, Layer& out, FieldTextReader& r);
  // The layer's number (names belong to the run, numbers to the data); null for the
  // object's layer.
  static nlohmann::json write(const Layer& v);
  static void copy(const Layer& src, Layer& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<LayerMask> {
  static bool read(const nlohmann::json& j, LayerMask& out, FieldReader& r);
  static bool readText(JsonCursor& c, LayerMask& out, FieldTextReader& r);
  // The list of the mask's layers, by number.
  static nlohmann::json write(const LayerMask& m);
  static void copy(const LayerMask& src, LayerMask& dst, const CopyMap&) { dst = src; }
};

}  // namespace sr

#pragma once
// Field codecs for render assets, so components (renderers, the game's environment and
// wall components) can hold meshes, textures and materials as fields that scene files set:
//   "mesh": "sphere"                       a built-in shape, or "meshes/gem.json"
//   "mainTexture": "textures/road_a.json"  a texture recipe, or a texture added by code
//   "material": "materials/road.json"      a material file, or a material made by code
//   "materials": ["materials/skin.json", "Cloth"]
// null leaves a field empty. An unknown name or a refused asset file is refused by the scene
// loader with the scene's file, line, column, object and field, followed by the asset's own
// located fault. Template copies share the same assets as their original.

#include "engine/core/field_codec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <vector>

namespace sr {

template <>
struct FieldCodec<MeshRef> {
  static bool read(const nlohmann::json& j, MeshRef& out, FieldReader& r);
  static bool readText(JsonCursor& c, MeshRef& out, FieldTextReader& r);
  static nlohmann::json write(const MeshRef& v);
  static void copy(const MeshRef& src, MeshRef& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<TextureRef> {
  static bool read(const nlohmann::json& j, TextureRef& out, FieldReader& r);
  static bool readText(JsonCursor& c, TextureRef& out, FieldTextReader& r);
  static nlohmann::json write(const TextureRef& v);
  static void copy(const TextureRef& src, TextureRef& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<MaterialRef> {
  static bool read(const nlohmann::json& j, MaterialRef& out, FieldReader& r);
  static bool readText(JsonCursor& c, MaterialRef& out, FieldTextReader& r);
  // An own copy is written as the key of its origin.
  static nlohmann::json write(const MaterialRef& v);
  static void copy(const MaterialRef& src, MaterialRef& dst, const CopyMap&) { dst = src; }
};

// A renderer's materials: one material key, or a list of them, so a scene can write either
// "material": "x" or "materials": ["x", "y"].
struct MaterialList {
  std::vector<MaterialRef> items;
};

template <>
struct FieldCodec<MaterialList> {
  static bool read(const nlohmann::json& j, MaterialList& out, FieldReader& r);
  static bool readText(JsonCursor& c, MaterialList& out, FieldTextReader& r);
  static nlohmann::json write(const MaterialList& v) { return FieldCodec<std::vector<MaterialRef>>::write(v.items); }
  static void copy(const MaterialList& src, MaterialList& dst, const CopyMap&) { dst.items = src.items; }
};

}  // namespace sr

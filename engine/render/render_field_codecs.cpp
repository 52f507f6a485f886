/*
 * Turns scene values into shared mesh, texture and material references, and references back into
 * keys. Each way of reading, from parsed JSON or from a text cursor, has one template, and a small
 * lambda picks the render library that resolves the key. The JSON way refuses with a message,
 * while the text way only returns false. The material list builds on the material codec and also
 * accepts a single value.
 */
#include "engine/render/render_field_codecs.h"

#include "engine/runtime/engine.h"
#include "engine/render/render_system.h"

namespace sr {

using nlohmann::json;

namespace {

// Reads a key into a library's asset. `lookUp` returns the asset or null with an error.
template <class Ref, class LookUp>
bool readKey(const json& j, Ref& out, FieldReader& r, const char* what, LookUp lookUp) {
  // Emptied first, so null succeeds with an empty field and a refused value leaves no earlier
  // asset behind.
  out.reset();
  if (j.is_null()) return true;
  if (!j.is_string())
    return r.refuse(j, std::string("expected the name or file path of a ") + what + ", got " + describeJson(j));
  Engine* engine = r.engine();
  // Without an engine there are no libraries to look in, so a key is refused, though null has
  // already passed above.
  if (!engine) return r.refuse(j, std::string("a ") + what + " cannot be named in this file");
  std::string error;
  out = lookUp(engine->render(), j.get<std::string>(), &error);
  // The library's own error becomes the message, placed at the key in the scene file.
  if (!out) return r.refuse(j, error);
  return true;
}

// The same from the text: a key, or null.
template <class Ref, class LookUp>
bool readKeyText(JsonCursor& c, Ref& out, FieldTextReader& r, LookUp lookUp) {
  out.reset();
  // Whatever is not a string goes to readNull, and its result decides whether the field was read.
  if (c.peek() != JsonCursor::Kind::String) return c.readNull();
  std::string_view key;
  Engine* engine = r.engine();
  if (!c.readString(key) || !engine) return false;
  std::string error;
  // The error text is dropped here; the caller learns of a failed lookup only through false.
  out = lookUp(engine->render(), std::string(key), &error);
  return static_cast<bool>(out);
}

}  // namespace

bool FieldCodec<MeshRef>::read(const json& j, MeshRef& out, FieldReader& r) {
  return readKey(j, out, r, "mesh", [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.meshes().get(key, e);
  });
}

bool FieldCodec<MeshRef>::readText(JsonCursor& c, MeshRef& out, FieldTextReader& r) {
  return readKeyText(c, out, r, [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.meshes().get(key, e);
  });
}

// An empty reference is written as null, which read() turns back into an empty one.
json FieldCodec<MeshRef>::write(const MeshRef& v) { return v ? json(v->name) : json(nullptr); }

bool FieldCodec<TextureRef>::read(const json& j, TextureRef& out, FieldReader& r) {
  return readKey(j, out, r, "texture", [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.textures().get(key, e);
  });
}

bool FieldCodec<TextureRef>::readText(JsonCursor& c, TextureRef& out, FieldTextReader& r) {
  return readKeyText(c, out, r, [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.textures().get(key, e);
  });
}

json FieldCodec<TextureRef>::write(const TextureRef& v) { return v ? json(v->name) : json(nullptr); }

bool FieldCodec<MaterialRef>::read(const json& j, MaterialRef& out, FieldReader& r) {
  return readKey(j, out, r, "material", [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.materials().get(key, e);
  });
}

bool FieldCodec<MaterialRef>::readText(JsonCursor& c, MaterialRef& out, FieldTextReader& r) {
  return readKeyText(c, out, r, [](RenderSystem& s, const std::string& key, std::string* e) {
    return s.materials().get(key, e);
  });
}

json FieldCodec<MaterialRef>::write(const MaterialRef& v) {
  if (!v) return nullptr;
  return v->origin() ? v->origin()->name() : v->name();
}

bool FieldCodec<MaterialList>::read(const json& j, MaterialList& out, FieldReader& r) {
  if (j.is_array()) return FieldCodec<std::vector<MaterialRef>>::read(j, out.items, r);
  MaterialRef one;
  if (!FieldCodec<MaterialRef>::read(j, one, r)) return false;
  // The list is replaced only once the single value has been read, so a refused one leaves the old
  // items. Null gives an empty list, not a list holding one empty reference.
  out.items.clear();
  if (one) out.items.push_back(std::move(one));
  return true;
}

bool FieldCodec<MaterialList>::readText(JsonCursor& c, MaterialList& out, FieldTextReader& r) {
  if (c.peek() == JsonCursor::Kind::Array) return FieldCodec<std::vector<MaterialRef>>::readText(c, out.items, r);
  MaterialRef one;
  if (!FieldCodec<MaterialRef>::readText(c, one, r)) return false;
  out.items.clear();
  if (one) out.items.push_back(std::move(one));
  return true;
}

}  // namespace sr

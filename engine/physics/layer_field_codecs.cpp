/*
 * Converts layer and layer-mask fields between scene JSON and their stored form. Reading has two
 * paths: `read` works on parsed JSON and reports through the reader why a value is refused, while
 * `readText` takes the value from a cursor and answers only false. Both look names up in the same
 * table, so a name means the same layer on either path. Writing gives numbers, not names, so saved
 * layers do not depend on the name table.
 */
#include "engine/physics/layer_field_codecs.h"

#include "engine/runtime/engine.h"
#include "engine/physics/layer_names.h"

namespace sr {

namespace {

// The names scene files may use: the engine's table when reading into an engine, else the
// built-in one ("Default" only).
const LayerNames& namesFor(Engine* engine) {
  // Static because a reference to it is returned and must outlive the call.
  static const LayerNames builtIn;
  return engine ? engine->physics().layerNames() : builtIn;
}

std::string expectedLayer(const LayerNames& names) {
  return "expected a layer name (" + names.list() + ") or a layer number from 0 to 31";
}

// One layer by name or number; -1 after refusing `j`.
int readOne(const nlohmann::json& j, FieldReader& r) {
  const LayerNames& names = namesFor(r.engine());
  if (j.is_string()) {
    int layer = names.find(j.get<std::string>());
    if (layer >= 0) return layer;
    r.refuse(j, "unknown layer " + describeJson(j) + "; " + expectedLayer(names));
    return -1;
  }
  if (j.is_number_integer()) {
    // An unsigned value past the signed range turns negative here: 18446744073709551615 becomes -1
    // and is refused.
    auto v = j.get<std::int64_t>();
    if (v >= 0 && v < LayerCount) return static_cast<int>(v);
  }
  r.refuse(j, expectedLayer(names) + ", got " + describeJson(j));
  return -1;
}

// The same from the text; -1 for anything it would refuse.
int readOneText(JsonCursor& c, Engine* engine) {
  if (c.peek() == JsonCursor::Kind::String) {
    std::string_view name;
    return c.readString(name) ? namesFor(engine).find(std::string(name)) : -1;
  }
  nlohmann::json number;
  if (!c.readNumber(number) || !number.is_number_integer()) return -1;
  const auto v = number.get<std::int64_t>();
  return v >= 0 && v < LayerCount ? static_cast<int>(v) : -1;
}

}  // namespace

bool FieldCodec<Layer>::readText(JsonCursor& c, Layer& out, FieldTextReader& r) {
  if (c.peek() == JsonCursor::Kind::Word) {
    out.index = Layer::OfObject;
    return c.readNull();
  }
  const int layer = readOneText(c, r.engine());
  if (layer < 0) return false;
  out.index = layer;
  return true;
}

bool FieldCodec<LayerMask>::readText(JsonCursor& c, LayerMask& out, FieldTextReader& r) {
  // A bare number is the whole mask, bit for bit: 5 is stored as the bits 101, while [5] names
  // layer 5.
  if (c.peek() == JsonCursor::Kind::Number) {
    nlohmann::json number;
    if (!c.readNumber(number) || !number.is_number_unsigned() || number.get<std::uint64_t>() > 0xFFFFFFFFull)
      return false;
    out.bits = static_cast<std::uint32_t>(number.get<std::uint64_t>());
    return true;
  }
  if (!c.enterArray()) return false;
  LayerMask mask = LayerMask::none();
  while (c.nextElement()) {
    const int layer = readOneText(c, r.engine());
    if (layer < 0) return false;
    mask = mask.with(layer);
  }
  // The loop can also stop on a broken list, so this check comes before `out` is touched.
  if (c.failed()) return false;
  out = mask;
  return true;
}

bool FieldCodec<Layer>::read(const nlohmann::json& j, Layer& out, FieldReader& r) {
  if (j.is_null()) {
    out.index = Layer::OfObject;
    return true;
  }
  int layer = readOne(j, r);
  if (layer < 0) return false;
  out.index = layer;
  return true;
}

nlohmann::json FieldCodec<Layer>::write(const Layer& v) {
  // `read` turns this null back into `Layer::OfObject`.
  if (v.index < 0) return nullptr;
  return v.index;
}

bool FieldCodec<LayerMask>::read(const nlohmann::json& j, LayerMask& out, FieldReader& r) {
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xFFFFFFFFull) {
    out.bits = static_cast<std::uint32_t>(j.get<std::uint64_t>());
    return true;
  }
  if (j.is_array()) {
    // Gathered aside so that one refused element leaves `out` as it was; an empty list gives the
    // empty mask.
    LayerMask mask = LayerMask::none();
    for (const nlohmann::json& e : j) {
      int layer = readOne(e, r);
      if (layer < 0) return false;
      mask = mask.with(layer);
    }
    out = mask;
    return true;
  }
  return r.refuse(j, "expected a list of layers (names or numbers 0..31) or a mask as one integer, got " +
                         describeJson(j));
}

nlohmann::json FieldCodec<LayerMask>::write(const LayerMask& m) {
  // Starts as an array so that an empty mask is written as [], which `read` accepts, and not as
  // null, which it refuses.
  nlohmann::json list = nlohmann::json::array();
  for (int layer = 0; layer < LayerCount; ++layer)
    if (m.contains(layer)) list.push_back(layer);
  return list;
}

}  // namespace sr

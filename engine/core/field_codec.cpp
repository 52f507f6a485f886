/*
 * Reads colours, object references and short number arrays from JSON in two parallel ways. The
 * tree reads take a parsed value and word a refusal through the FieldReader; the text reads pull
 * from a JsonCursor and just return false. readThroughTree joins the two: it cuts one value out of
 * the text, parses it alone and runs a tree read on it. Object paths are queued with an assigner
 * that fills the handle later.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace sr {

using nlohmann::json;

bool fitsFloat(const json& number) {
  const double v = number.get<double>();
  return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Elements go into out as they pass, so a refusal partway leaves it half written; out needs room
// for maxCount floats, and slots beyond the array's length keep their old values.
bool readNumbers(const json& j, float* out, int minCount, int maxCount, const char* expected, FieldReader& r) {
  auto fail = [&] { return r.refuse(j, std::string("expected ") + expected + ", got " + describeJson(j)); };
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) return fail();
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !fitsFloat(j[i])) return fail();
    out[i] = j[i].get<float>();
  }
  return true;
}

bool readNumbersText(JsonCursor& c, float* out, int minCount, int maxCount) {
  if (!c.enterArray()) return false;
  int count = 0;
  json number;
  while (c.nextElement()) {
    // The count is tested before the read, so an element too many is turned down before it could
    // be written past the end of out.
    if (count == maxCount || !c.readNumber(number) || !fitsFloat(number)) return false;
    out[count++] = number.get<float>();
  }
  // The loop also ends on malformed text, so failed() tells a proper end of the array from a
  // broken one.
  return !c.failed() && count >= minCount;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa"; false for any other text.
bool colorFromHex(std::string_view s, Color& out) {
  // Either length leaves an even number of digits after the '#', so s[i + 1] below stays in range.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // For #ff8000, ff gives 15 * 16 + 15 = 255, so 1; 80 gives 128 / 255, about 0.5; 00 gives 0.
  // With no fourth pair alpha stays 1.
  for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// The reader a codec without a text read of its own reads its little tree through: it hands
// references and templates on, and remembers any refusal.
class TreeOfOneValueReader final : public FieldReader {
 public:
  explicit TreeOfOneValueReader(FieldTextReader& text) : text_(text) {}
  bool refuse(const json&, std::string) override {
    refused_ = true;
    return false;
  }
  void resolveLater(const json&, std::string path, std::function<std::string(Object&)> assign) override {
    text_.resolveLater(std::move(path), std::move(assign));
  }
  ObjectHandle templateAsset(const json&, const std::string& assetPath) override {
    ObjectHandle prototype = text_.templateAsset(assetPath);
    if (!prototype) refused_ = true;
    return prototype;
  }
  const TypeRegistry& registry() const override { return text_.registry(); }
  Engine* engine() const override { return text_.engine(); }
  bool refused() const { return refused_; }

 private:
  FieldTextReader& text_;
  bool refused_ = false;
};

}  // namespace

bool readThroughTree(JsonCursor& cursor, FieldTextReader& reader,
                     const std::function<bool(const json&, FieldReader&)>& read) {
  if (cursor.peek() == JsonCursor::Kind::Invalid) return false;
  const std::size_t start = cursor.offset();
  // Skipping leaves the cursor just past the value, which both bounds the slice to parse and lets
  // the caller read on from there.
  if (!cursor.skipValue()) return false;
  std::optional<JsonDocument> value =
      JsonDocument::parse(cursor.text().substr(start, cursor.offset() - start), std::string(), nullptr);
  if (!value) return false;
  TreeOfOneValueReader treeReader(reader);
  // The parsed document dies on return, so read must copy what it keeps. The flag catches a codec
  // that returns true despite a refusal.
  return read(value->root(), treeReader) && !treeReader.refused();
}

bool readColorText(JsonCursor& c, Color& out) {
  if (c.peek() == JsonCursor::Kind::String) {
    std::string_view text;
    return c.readString(text) && colorFromHex(text, out);
  }
  float v[4] = {1, 1, 1, 1};
  if (!readNumbersText(c, v, 3, 4)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldCodec<Color>::readText(JsonCursor& c, Color& out, FieldTextReader&) { return readColorText(c, out); }

bool FieldCodec<Color>::read(const json& j, Color& out, FieldReader& r) {
  const char* expected = "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got ";
  if (j.is_string()) {
    if (!colorFromHex(j.get_ref<const std::string&>(), out)) return r.refuse(j, expected + describeJson(j));
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return r.refuse(j, expected + describeJson(j));
  // Channels gather in v first, so a bad element leaves out as it was.
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !fitsFloat(j[i])) return r.refuse(j, expected + describeJson(j));
    v[i] = j[i].get<float>();
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldCodec<ObjectHandle>::read(const json& j, ObjectHandle& out, FieldReader& r) {
  out.reset();
  if (j.is_null()) return true;
  if (j.is_string()) {
    // The assigner holds out by reference, so the field must stay at the same address until the
    // path is resolved.
    r.resolveLater(j, j.get<std::string>(), [&out](Object& o) -> std::string {
      out = ObjectHandle(&o);
      return {};
    });
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
    out = r.templateAsset(j["template"], j["template"].get<std::string>());
    return out.alive();
  }
  return r.refuse(j, "expected an object path, {\"template\": \"<asset path>\"} or null, got " + describeJson(j));
}

bool FieldCodec<ObjectHandle>::readText(JsonCursor& c, ObjectHandle& out, FieldTextReader& r) {
  out.reset();
  const JsonCursor::Kind kind = c.peek();
  if (kind == JsonCursor::Kind::String) {
    std::string_view path;
    if (!c.readString(path)) return false;
    r.resolveLater(std::string(path), [&out](Object& o) -> std::string {
      out = ObjectHandle(&o);
      return {};
    });
    return true;
  }
  if (kind == JsonCursor::Kind::Object) {
    std::string_view key, path;
    if (!c.enterObject() || !c.nextKey(key) || key != "template" || !c.readString(path)) return false;
    const std::string assetPath(path);
    if (c.nextKey(key) || c.failed()) return false;  // {"template": ...} and nothing else
    out = r.templateAsset(assetPath);
    return out.alive();
  }
  return c.readNull();
}

// A handle that yields no object is written as null, which both reads take back as an empty
// handle.
json FieldCodec<ObjectHandle>::write(const ObjectHandle& h) {
  Object* o = h.get();
  return o ? json(o->path()) : json(nullptr);
}

}  // namespace sr

#pragma once
// Field codecs: how a field type is read from JSON, written to JSON and copied between
// template copies. One specialisation of FieldCodec<T> per type; a component's registered
// fields pick theirs by the member's type. Add a specialisation beside a new value type to
// make it usable as a field.
//
// A codec may also read its type straight from the text of a file (`readText`, through a
// JsonCursor), which a scene or template load tries first. A text read words nothing: it
// gives up on anything it does not take, and the file is read again through its tree, whose
// `read` refuses it. So a codec's readText must take exactly what its read takes, or less,
// and give the same value. A codec without one is read from the text through a small tree of
// its value alone (readFieldText).

#include "engine/assets/json_cursor.h"
#include "engine/assets/json_document.h"
#include "engine/core/component.h"
#include "engine/core/field_codec_fwd.h"
#include "engine/core/field_reader.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sr {

// Whether a JSON number converts to float without leaving its range (the conversion of a
// larger double is undefined, and a scene value that large is a typo, not a wish).
bool fitsFloat(const nlohmann::json& number);

// Reads the next value of `cursor` into a tree of its own and hands it to `read` with a
// reader that passes references and templates on to `reader` and fails on any refusal: the
// text read of a codec that has no readText of its own.
bool readThroughTree(JsonCursor& cursor, FieldTextReader& reader,
                     const std::function<bool(const nlohmann::json&, FieldReader&)>& read);

template <class T>
bool readFieldText(JsonCursor& cursor, T& out, FieldTextReader& reader) {
  if constexpr (requires { FieldCodec<T>::readText(cursor, out, reader); }) {
    return FieldCodec<T>::readText(cursor, out, reader);
  } else {
    return readThroughTree(cursor, reader, [&out](const nlohmann::json& j, FieldReader& r) {
      return FieldCodec<T>::read(j, out, r);
    });
  }
}

// The primary template (field_codec_fwd.h) has no definition: a type without a codec cannot
// be registered as a field.

template <>
struct FieldCodec<bool> {
  static constexpr const char* expected = "true or false";
  static bool read(const nlohmann::json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) return r.refuse(j, std::string("expected ") + expected + ", got " + describeJson(j));
    out = j.get<bool>();
    return true;
  }
  static bool readText(JsonCursor& c, bool& out, FieldTextReader&) { return c.readBool(out); }
  static nlohmann::json write(const bool& v) { return v; }
  static void copy(const bool& src, bool& dst, const CopyMap&) { dst = src; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(const nlohmann::json& j, T& out, FieldReader& r) {
    if (!j.is_number_integer())
      return r.refuse(j, "expected integer, got " + describeJson(j));
    if (!convert(j, out)) return r.refuse(j, "integer " + describeJson(j) + " out of range");
    return true;
  }
  static bool readText(JsonCursor& c, T& out, FieldTextReader&) {
    nlohmann::json j;
    return c.readNumber(j) && j.is_number_integer() && convert(j, out);
  }
  // The integer `j` as a T; false when it lies outside T's range.
  static bool convert(const nlohmann::json& j, T& out) {
    if (j.is_number_unsigned()) {
      auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(v);
      return true;
    }
    auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(v);
    return true;
  }
  static nlohmann::json write(const T& v) { return v; }
  static void copy(const T& src, T& dst, const CopyMap&) { dst = src; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(const nlohmann::json& j, T& out, FieldReader& r) {
    if (!j.is_number()) return r.refuse(j, "expected number, got " + describeJson(j));
    if (!fitsFloat(j)) return r.refuse(j, "number " + describeJson(j) + " out of range");
    out = j.get<T>();
    return true;
  }
  static bool readText(JsonCursor& c, T& out, FieldTextReader&) {
    nlohmann::json j;
    if (!c.readNumber(j) || !fitsFloat(j)) return false;
    out = j.get<T>();
    return true;
  }
  static nlohmann::json write(const T& v) { return v; }
  static void copy(const T& src, T& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
  static bool read(const nlohmann::json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) return r.refuse(j, "expected text, got " + describeJson(j));
    out = j.get<std::string>();
    return true;
  }
  static bool readText(JsonCursor& c, std::string& out, FieldTextReader&) {
    std::string_view text;
    if (!c.readString(text)) return false;
    out.assign(text);
    return true;
  }
  static nlohmann::json write(const std::string& v) { return v; }
  static void copy(const std::string& src, std::string& dst, const CopyMap&) { dst = src; }
};

// Fixed-size arrays of numbers: vectors, colours and Euler rotations.
bool readNumbers(const nlohmann::json& j, float* out, int minCount, int maxCount,
                 const char* expected, FieldReader& r);
bool readNumbersText(JsonCursor& c, float* out, int minCount, int maxCount);
// A colour as the colour codec reads it from text ("#rrggbb", "#rrggbbaa", [r, g, b] or
// [r, g, b, a]); false for anything else.
bool readColorText(JsonCursor& c, Color& out);

template <>
struct FieldCodec<Vec2> {
  static bool read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
    float v[2];
    if (!readNumbers(j, v, 2, 2, "[x, y]", r)) return false;
    out = {v[0], v[1]};
    return true;
  }
  static bool readText(JsonCursor& c, Vec2& out, FieldTextReader&) {
    float v[2];
    if (!readNumbersText(c, v, 2, 2)) return false;
    out = {v[0], v[1]};
    return true;
  }
  static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
  static void copy(const Vec2& src, Vec2& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<Vec3> {
  static bool read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
    float v[3];
    if (!readNumbers(j, v, 3, 3, "[x, y, z]", r)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static bool readText(JsonCursor& c, Vec3& out, FieldTextReader&) {
    float v[3];
    if (!readNumbersText(c, v, 3, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  static nlohmann::json write(const Vec3& v) { return {v.x, v.y, v.z}; }
  static void copy(const Vec3& src, Vec3& dst, const CopyMap&) { dst = src; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static bool read(const nlohmann::json& j, Quat& out, FieldReader& r) {
    float v[3];
    if (!readNumbers(j, v, 3, 3, "Euler angles [x, y, z] in degrees", r)) return false;
    out = Quat::fromEuler(v[0], v[1], v[2]);
    return true;
  }
  static bool readText(JsonCursor& c, Quat& out, FieldTextReader&) {
    float v[3];
    if (!readNumbersText(c, v, 3, 3)) return false;
    out = Quat::fromEuler(v[0], v[1], v[2]);
    return true;
  }
  static nlohmann::json write(const Quat& q) { return FieldCodec<Vec3>::write(q.eulerDegrees()); }
  static void copy(const Quat& src, Quat& dst, const CopyMap&) { dst = src; }
};

// Colours: [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static bool read(const nlohmann::json& j, Color& out, FieldReader& r);
  static bool readText(JsonCursor& c, Color& out, FieldTextReader& r);
  static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static void copy(const Color& src, Color& dst, const CopyMap&) { dst = src; }
};

// Enumerations: written as their integer, or as a name when EnumNames<E> lists them.
template <class E>
struct EnumNames {
  static constexpr std::array<const char*, 0> names{};
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(const nlohmann::json& j, E& out, FieldReader& r) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      if (fromName(j.get_ref<const std::string&>(), out)) return true;
    } else if (j.is_number_integer()) {
      if (fromNumber(j, out)) return true;
    }
    std::string expected = "expected one of";
    for (const char* n : names) expected += std::string(" \"") + n + "\"";
    if (names.empty()) expected = "expected integer";
    return r.refuse(j, expected + ", got " + describeJson(j));
  }
  static bool readText(JsonCursor& c, E& out, FieldTextReader&) {
    if (c.peek() == JsonCursor::Kind::String) {
      std::string_view name;
      return c.readString(name) && fromName(name, out);
    }
    nlohmann::json j;
    return c.readNumber(j) && j.is_number_integer() && fromNumber(j, out);
  }
  static bool fromName(std::string_view name, E& out) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (name == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
    return false;
  }
  static bool fromNumber(const nlohmann::json& j, E& out) {
    const auto& names = EnumNames<E>::names;
    auto v = j.get<std::int64_t>();
    if (!names.empty() && (v < 0 || static_cast<std::size_t>(v) >= names.size())) return false;
    out = static_cast<E>(v);
    return true;
  }
  static nlohmann::json write(const E& v) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<std::size_t>(v);
    if (i < names.size()) return names[i];
    return static_cast<std::int64_t>(v);
  }
  static void copy(const E& src, E& dst, const CopyMap&) { dst = src; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r) {
    if (!j.is_array()) return r.refuse(j, "expected a list, got " + describeJson(j));
    out.clear();
    out.resize(j.size());  // sized first: references resolved later point into the elements
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::read(j[i], out[i], r)) return false;
    return true;
  }
  static bool readText(JsonCursor& c, std::vector<T>& out, FieldTextReader& r) {
    // Counted first, so that the list is sized before any element is read, as read() does.
    const std::size_t start = c.offset();
    std::size_t count = 0;
    if (!c.enterArray()) return false;
    while (c.nextElement()) {
      if (!c.skipValue()) return false;
      ++count;
    }
    if (c.failed()) return false;
    c.seek(start);
    c.enterArray();
    out.clear();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      if (!c.nextElement() || !readFieldText<T>(c, out[i], r)) return false;
    return !c.nextElement() && !c.failed();
  }
  static nlohmann::json write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  static void copy(const std::vector<T>& src, std::vector<T>& dst, const CopyMap& m) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(src[i], dst[i], m);
  }
};

// An object reference: "Path/To/Object" from a top-level object of the same file,
// {"template": "templates/x.json"} for a template asset, or null for none.
template <>
struct FieldCodec<ObjectHandle> {
  static bool read(const nlohmann::json& j, ObjectHandle& out, FieldReader& r);
  static bool readText(JsonCursor& c, ObjectHandle& out, FieldTextReader& r);
  static nlohmann::json write(const ObjectHandle& h);
  static void copy(const ObjectHandle& src, ObjectHandle& dst, const CopyMap& m) { dst = m.map(src); }
};

std::string registeredNameOf(const TypeRegistry& registry, const std::type_info& type);

// A component reference: the path of an object that carries a T, or null.
template <class T>
struct FieldCodec<ComponentHandle<T>> {
  static bool read(const nlohmann::json& j, ComponentHandle<T>& out, FieldReader& r) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string())
      return r.refuse(j, "expected the path of an object with a " +
                             registeredNameOf(r.registry(), typeid(T)) + ", got " + describeJson(j));
    std::string typeName = registeredNameOf(r.registry(), typeid(T));
    r.resolveLater(j, j.get<std::string>(), [&out, typeName](Object& o) -> std::string {
      T* t = o.get<T>();
      if (!t) return "object \"" + o.path() + "\" has no " + typeName;
      out = ComponentHandle<T>(t);
      return {};
    });
    return true;
  }
  static bool readText(JsonCursor& c, ComponentHandle<T>& out, FieldTextReader& r) {
    out.reset();
    if (c.peek() != JsonCursor::Kind::String) return c.readNull();
    std::string_view path;
    if (!c.readString(path)) return false;
    r.resolveLater(std::string(path), [&out](Object& o) -> std::string {
      T* t = o.get<T>();
      if (!t) return "no such component";
      out = ComponentHandle<T>(t);
      return {};
    });
    return true;
  }
  static nlohmann::json write(const ComponentHandle<T>& h) {
    return h ? nlohmann::json(h->object().path()) : nlohmann::json(nullptr);
  }
  static void copy(const ComponentHandle<T>& src, ComponentHandle<T>& dst, const CopyMap& m) {
    T* original = src.get();
    dst = original ? ComponentHandle<T>(static_cast<T*>(m.map(original))) : ComponentHandle<T>();
  }
};

}  // namespace sr

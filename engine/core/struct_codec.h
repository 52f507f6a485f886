#pragma once
// Plain structs as fields. A struct S that declares
//
//   static void reflect(StructBuilder<S>& s) { s.field("keys", &S::keys).required("values", &S::values); }
//
// becomes usable as a component field (and inside lists and other structs): it is read from
// a JSON object by field name, written back as one, and copied field by field between
// template copies, through the same FieldCodec machinery as every other field type. The
// scene builder, the template copier and the recipe readers (sounds, effects) all use it;
// readStructAsset (engine/assets/asset_reader.h) reads a whole file as one struct.
//
// Serializer hooks, both optional and found by their signature:
//   void onBeforeFieldsWritten();                 before its fields are written or copied out
//   void onAfterFieldsRead(FieldCheck& check);    after its fields are read or copied in
//   void onAfterFieldsRead();                     the same, for hooks that cannot fail
// so a type that cannot be stored as it is (a map) mirrors itself into fields that can (two
// lists) and rebuilds itself from them. An after-read hook refuses a bad value with
// check.refuse(...): a file read then fails with the file, line, column, object and field.
//
// Order while reading: the hook runs as soon as the struct's own JSON object is read, before
// object references inside it are resolved (they resolve once the whole file is built), so a
// hook must not follow them. Unknown keys are refused; keys that are absent keep the value
// the struct had (its default, or the template's value under an override).

#include "engine/assets/nearest_name.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sr {

// What an after-read hook uses to refuse the value it has just been given.
class FieldCheck {
 public:
  // Refuses the whole struct value. Always returns false. The first refusal is kept.
  bool refuse(std::string message) { return refuseField({}, std::move(message)); }
  // Refuses because of one of its fields; a file read points at that field's value.
  bool refuseField(std::string field, std::string message) {
    if (!refused_) {
      refused_ = true;
      field_ = std::move(field);
      message_ = std::move(message);
    }
    return false;
  }
  bool refused() const { return refused_; }
  const std::string& field() const { return field_; }
  const std::string& message() const { return message_; }

 private:
  bool refused_ = false;
  std::string field_;
  std::string message_;
};

// A reader that passes everything on to `base` and puts a field path in front of each
// refusal ("layers.wave: expected ..."), so messages from nested structs name the field.
class FieldPathReader final : public FieldReader {
 public:
  FieldPathReader(FieldReader& base, const std::string& field) : base_(&base) {
    if (auto* outer = dynamic_cast<FieldPathReader*>(&base)) {
      base_ = outer->base_;
      path_ = outer->path_ + "." + field;
    } else {
      path_ = field;
    }
  }
  bool refuse(const nlohmann::json& at, std::string message) override {
    return base_->refuse(at, path_ + ": " + message);
  }
  void resolveLater(const nlohmann::json& at, std::string path,
                    std::function<std::string(Object&)> assign) override {
    base_->resolveLater(at, std::move(path), std::move(assign));
  }
  ObjectHandle templateAsset(const nlohmann::json& at, const std::string& assetPath) override {
    return base_->templateAsset(at, assetPath);
  }
  const TypeRegistry& registry() const override { return base_->registry(); }
  Engine* engine() const override { return base_->engine(); }

 private:
  FieldReader* base_;
  std::string path_;
};

template <class S>
struct StructFieldInfo {
  std::string name;
  bool required = false;
  std::function<bool(S&, const nlohmann::json&, FieldReader&)> read;
  std::function<bool(S&, JsonCursor&, FieldTextReader&)> readText;
  std::function<nlohmann::json(const S&)> write;
  std::function<void(const S&, S&, const CopyMap&)> copy;
};

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(std::vector<StructFieldInfo<S>>& fields) : fields_(fields) {}

  // A field that may be left out (it keeps its current value).
  template <class M>
  StructBuilder& field(std::string name, M S::*member) {
    return add(std::move(name), member, false);
  }
  // A field that must be present; a value without it is refused.
  template <class M>
  StructBuilder& required(std::string name, M S::*member) {
    return add(std::move(name), member, true);
  }

 private:
  template <class M>
  StructBuilder& add(std::string name, M S::*member, bool isRequired) {
    StructFieldInfo<S> f;
    f.name = std::move(name);
    f.required = isRequired;
    f.read = [member](S& s, const nlohmann::json& j, FieldReader& r) {
      return FieldCodec<M>::read(j, s.*member, r);
    };
    f.readText = [member](S& s, JsonCursor& c, FieldTextReader& r) { return readFieldText<M>(c, s.*member, r); };
    f.write = [member](const S& s) { return FieldCodec<M>::write(s.*member); };
    f.copy = [member](const S& src, S& dst, const CopyMap& m) { FieldCodec<M>::copy(src.*member, dst.*member, m); };
    fields_.push_back(std::move(f));
    return *this;
  }
  std::vector<StructFieldInfo<S>>& fields_;
};

template <class S>
concept ReflectedStruct = std::is_class_v<S> && requires(StructBuilder<S>& b) { S::reflect(b); };

// The fields of S, collected once from S::reflect (type metadata, never changed after).
template <ReflectedStruct S>
const std::vector<StructFieldInfo<S>>& structFields() {
  static const std::vector<StructFieldInfo<S>> fields = [] {
    std::vector<StructFieldInfo<S>> list;
    StructBuilder<S> builder(list);
    S::reflect(builder);
    return list;
  }();
  return fields;
}

namespace detail {

template <class S>
void runBeforeWritten(const S& value) {
  // The hook refreshes the stored mirror of a value from its live state; what the value
  // means does not change, so the const of the write and copy signatures stays true in
  // spirit. Field values always live in non-const components, never in const objects.
  if constexpr (requires(S& s) { s.onBeforeFieldsWritten(); }) const_cast<S&>(value).onBeforeFieldsWritten();
}

template <class S>
void runAfterRead(S& value, FieldCheck& check) {
  if constexpr (requires(S& s, FieldCheck& c) { s.onAfterFieldsRead(c); }) value.onAfterFieldsRead(check);
  else if constexpr (requires(S& s) { s.onAfterFieldsRead(); }) value.onAfterFieldsRead();
}

}  // namespace detail

template <class S>
struct FieldCodec<S, std::enable_if_t<ReflectedStruct<S>>> {
  static bool read(const nlohmann::json& j, S& out, FieldReader& r) {
    const auto& fields = structFields<S>();
    if (!j.is_object()) return r.refuse(j, "expected {" + fieldList() + "}, got " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const StructFieldInfo<S>* f = find(it.key());
      if (!f) return r.refuse(it.value(), unknownNameMessage("field", it.key(), fieldNames(), true));
      FieldPathReader inner(r, f->name);
      if (!f->read(out, it.value(), inner)) return false;
    }
    for (const StructFieldInfo<S>& f : fields)
      if (f.required && !j.contains(f.name)) {
        FieldPathReader inner(r, f.name);
        return inner.refuse(j, "missing");
      }
    FieldCheck check;
    detail::runAfterRead(out, check);
    if (!check.refused()) return true;
    if (check.field().empty()) return r.refuse(j, check.message());
    FieldPathReader inner(r, check.field());
    auto at = j.find(check.field());
    return inner.refuse(at != j.end() ? *at : j, check.message());
  }

  // As read, meeting the members in the tree's order (by key), so that what a field's read
  // does (an asset it loads) happens in the same order.
  static bool readText(JsonCursor& c, S& out, FieldTextReader& r) {
    std::size_t first = 0;
    if (!c.readMembers(first)) return false;
    const std::size_t after = c.offset();
    const bool read = readMembersText(c, first, out, r);
    c.dropMembers(first);
    c.seek(after);
    return read;
  }

  static nlohmann::json write(const S& value) {
    detail::runBeforeWritten(value);
    nlohmann::json out = nlohmann::json::object();
    for (const StructFieldInfo<S>& f : structFields<S>()) out[f.name] = f.write(value);
    return out;
  }

  static void copy(const S& src, S& dst, const CopyMap& m) {
    detail::runBeforeWritten(src);
    for (const StructFieldInfo<S>& f : structFields<S>()) f.copy(src, dst, m);
    FieldCheck check;
    detail::runAfterRead(dst, check);
    // The source's own before-written hook has just made what is copied consistent, so a
    // refusal here is a fault in the hooks, not in data.
    assert(!check.refused() && "a struct refused a copy of a value its own hook wrote");
  }

 private:
  static bool readMembersText(JsonCursor& c, std::size_t first, S& out, FieldTextReader& r) {
    const std::size_t end = c.members().size();
    for (std::size_t i = first; i < end; ++i) {
      const JsonMember member = c.members()[i];
      const StructFieldInfo<S>* f = find(member.key);
      if (!f) return false;
      c.seek(member.value);
      if (!f->readText(out, c, r) || c.offset() != member.end) return false;
    }
    for (const StructFieldInfo<S>& f : structFields<S>()) {
      if (!f.required) continue;
      bool present = false;
      for (std::size_t i = first; i < end && !present; ++i) present = c.members()[i].key == f.name;
      if (!present) return false;
    }
    FieldCheck check;
    detail::runAfterRead(out, check);
    return !check.refused();
  }
  static const StructFieldInfo<S>* find(std::string_view name) {
    for (const StructFieldInfo<S>& f : structFields<S>())
      if (f.name == name) return &f;
    return nullptr;
  }
  static std::vector<std::string_view> fieldNames() {
    std::vector<std::string_view> names;
    for (const StructFieldInfo<S>& f : structFields<S>()) names.push_back(f.name);
    return names;
  }
  static std::string fieldList() {
    std::string list;
    for (const StructFieldInfo<S>& f : structFields<S>()) list += (list.empty() ? "" : ", ") + f.name;
    return list;
  }
};

}  // namespace sr

#pragma once
// The one reader of JSON asset files. Every asset kind (scene and template files, state
// machines, particle effects, mesh, texture and material recipes, sound recipes, settings)
// reads its values through an AssetReader, so every refusal reads the same way and points at
// what to fix:
//   <file>:<line>:<column>: object "<path>": <field>: <what was expected>
// (the object part only in scene and template files, the field part once a field is being
// read). The first refusal is kept: it is the one to fix, and everything after it may only be
// a consequence. Unknown keys, fields and types name the nearest known name.
//
// It is also the FieldReader that field codecs refuse through, so values inside any asset
// are read by the same codecs as scene fields. A kind that needs object references or
// templates (the object builder) derives from it; elsewhere they are refused. Load time only.

#include "engine/assets/json_document.h"
#include "engine/core/field_codec.h"
#include "engine/core/field_reader.h"
#include "engine/core/struct_codec.h"

#include <initializer_list>
#include <string>

namespace sr {

class AssetReader : public FieldReader {
 public:
  // `registry` names the types a value may refer to; nullptr for files that name none.
  explicit AssetReader(const JsonDocument& document, const TypeRegistry* registry = nullptr);

  const JsonDocument& document() const { return document_; }

  // ---- what a refusal names besides the position
  // The object being read ("Canvas/StartPanel"); empty outside scene and template files.
  void setObjectPath(std::string path) {
    objectPath_ = std::move(path);
    pathObject_ = nullptr;
  }
  // The object being read, named by `object`, whose path `pathOf` makes only when something
  // asks for it: a path is a walk to the root, and almost every object read is never refused.
  // `suffix` follows the path ("/?" for a child not yet named). `object` must stay until the
  // next set or refusal.
  using PathOf = std::string (*)(const void* object);
  void setObjectPathOf(const void* object, PathOf pathOf, const char* suffix = "") {
    pathObject_ = object;
    pathOf_ = pathOf;
    pathSuffix_ = suffix;
  }
  std::string objectPath() const { return pathObject_ ? pathOf_(pathObject_) + pathSuffix_ : objectPath_; }
  // The field being read ("Door.openSpeed", "states[1] \"Run\".clip"); empty for none.
  void setField(std::string field) {
    field_ = std::move(field);
    fieldType_ = nullptr;
  }
  // The field "<type>.<key>", joined only when something asks for it; both texts must stay
  // until the next set or refusal (a registered type's name, a key of the document).
  void setFieldOf(const std::string& type, const std::string& key) {
    fieldType_ = &type;
    fieldKey_ = &key;
  }
  std::string field() const { return fieldType_ ? *fieldType_ + "." + *fieldKey_ : field_; }

  // ---- refusing
  // Refuses `at` under the current object and field. Always false.
  bool refuse(const nlohmann::json& at, std::string message) override;
  // Sets the field, then refuses. Always false.
  bool refuseField(const nlohmann::json& at, std::string field, std::string message);
  // Keeps `message` as it stands after the position of `at`, for a fault that another file
  // has already located ("<where the template is used>: <file>:3:4: ..."). Always false.
  bool refuseLocated(const nlohmann::json& at, const std::string& message);
  // Whether something was refused, and the located message of the first refusal.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // ---- the keys of an object
  // Refuses the first key of `object` outside `allowed` (at its value, under the current
  // field) as an unknown `kind` ("key", "field"), naming the nearest allowed one or, when
  // none is close, all of them. `object` must be an object.
  bool checkKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, const char* kind = "key");

  // ---- files that are one object of named values (recipes, settings)
  // The root must be an object whose keys are all in `allowed` (unknown ones are "field"s).
  bool expectObject(std::initializer_list<const char*> allowed);
  // Refuses a key of the root outside `allowed` (fields that depend on another one, such as
  // a texture's pattern).
  bool onlyKeys(std::initializer_list<const char*> allowed);
  // The root's member `key`, or nullptr when it is absent or the root is no object.
  const nlohmann::json* member(const char* key) const;
  // Reads the root's member `key` with its field codec. Absent: refused when `required`,
  // otherwise `out` keeps its value. False after refusing.
  template <class T>
  bool read(const char* key, T& out, bool required) {
    const nlohmann::json* value = start(key, required, "");
    if (!value) return !failed();
    return FieldCodec<T>::read(*value, out, *this);
  }
  // The root's member `key` as a whole number in [min, max].
  bool readInt(const char* key, int& out, int min, int max, bool required);
  // The root's member `key` as a number in [min, max].
  bool readNumber(const char* key, float& out, float min, float max, bool required);

  // ---- FieldReader
  void resolveLater(const nlohmann::json& at, std::string path,
                    std::function<std::string(Object&)> assign) override;
  ObjectHandle templateAsset(const nlohmann::json& at, const std::string& assetPath) override;
  const TypeRegistry& registry() const override { return *registry_; }

 private:
  // The root's member `key` with the field set to it, or nullptr (refusing when required).
  const nlohmann::json* start(const char* key, bool required, const std::string& expected);

  const JsonDocument& document_;
  const TypeRegistry* registry_;
  std::string objectPath_;
  const void* pathObject_ = nullptr;  // when set, names the object instead of objectPath_
  PathOf pathOf_ = nullptr;
  const char* pathSuffix_ = "";
  std::string field_;
  const std::string* fieldType_ = nullptr;  // when set, names the field instead of field_
  const std::string* fieldKey_ = nullptr;
  std::string error_;
};

// Reads the root of `document`, a file that is one struct and nothing else (sound recipes,
// the mixer's set-up), into `out`. False with `error` set to the located refusal.
template <ReflectedStruct S>
bool readStructAsset(const JsonDocument& document, S& out, const TypeRegistry& registry, std::string* error) {
  AssetReader reader(document, &registry);
  const bool ok = FieldCodec<S>::read(document.root(), out, reader);
  // A refusal through resolveLater does not fail the read by itself; the error does.
  if (ok && !reader.failed()) return true;
  if (error) *error = reader.error();
  return false;
}

}  // namespace sr

#pragma once
// Reads the fields of a small asset file (a mesh, texture or material recipe: one JSON
// object of named values) and refuses the first bad one with a message that names the file,
// line and column, the field and what was expected:
//   assets/textures/road.json:4:12: width: expected a whole number from 1 to 4096, got "wide"
// Values go through the same field codecs as scene files, so colours, vectors and flags are
// written the same way everywhere. Load time only; used by the render libraries.

#include "engine/assets/json_document.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace sr {

// Whether a render library's key is a recipe file ("textures/road.json") rather than the
// name of something made by code; the libraries tell the two apart by this ending alone.
bool isRecipePath(std::string_view key);

class RecipeReader final : public FieldReader {
 public:
  explicit RecipeReader(const JsonDocument& document) : document_(document) {}

  // The root must be an object whose keys are all in `allowed`; otherwise refuses.
  bool expectObject(std::initializer_list<const char*> allowed);
  // Refuses any key of the root outside `allowed` (for fields that depend on another one,
  // such as a texture's pattern).
  bool onlyKeys(std::initializer_list<const char*> allowed);
  // The root's member `key`, or nullptr when absent.
  const nlohmann::json* member(const char* key) const;

  // Reads member `key` with its field codec. Absent: refused when `required`, otherwise
  // `out` keeps its value. False after refusing.
  template <class T>
  bool read(const char* key, T& out, bool required) {
    const nlohmann::json* value = start(key, required, "");
    if (!value) return error_.empty();
    return FieldCodec<T>::read(*value, out, *this);
  }
  // A whole number in [min, max].
  bool readInt(const char* key, int& out, int min, int max, bool required);
  // A number in [min, max].
  bool readNumber(const char* key, float& out, float min, float max, bool required);

  // Refuses `at` as a bad value of field `key`. Always false.
  bool refuseField(const nlohmann::json& at, const char* key, std::string message);
  // "assets/x.json:3:5: <key>: <message>" for the first refusal; empty while none.
  const std::string& error() const { return error_; }

  // ---- FieldReader (codecs call these); references to objects make no sense in a recipe.
  bool refuse(const nlohmann::json& at, std::string message) override;
  void resolveLater(const nlohmann::json& at, std::string path,
                    std::function<std::string(Object&)> assign) override;
  ObjectHandle templateAsset(const nlohmann::json& at, const std::string& assetPath) override;
  const TypeRegistry& registry() const override { return noTypes_; }

 private:
  // The member `key` with the label set for messages, or nullptr (refusing when required).
  const nlohmann::json* start(const char* key, bool required, const std::string& expected);

  const JsonDocument& document_;
  TypeRegistry noTypes_;
  std::string label_;
  std::string error_;
};

}  // namespace sr

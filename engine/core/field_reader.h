#pragma once
// What a field codec needs while it reads a value from a scene or template file: a way to
// refuse the value (with the position of the offending JSON value), references by object
// path that are resolved once the whole file is built, and template assets.

#include "engine/core/handle.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace sr {

class Engine;
class Object;
class TypeRegistry;

class FieldReader {
 public:
  virtual ~FieldReader() = default;
  // Records why `at` is refused ("expected number, got \"fast\""). Always returns false, so
  // codecs can `return reader.refuse(...)`.
  virtual bool refuse(const nlohmann::json& at, std::string message) = 0;
  // Resolves `path` ("Canvas/StartPanel", from a top-level object of the file being read)
  // after every object of the file exists, then calls `assign` with the object. `assign`
  // returns an empty string on success or why the object does not fit.
  virtual void resolveLater(const nlohmann::json& at, std::string path,
                            std::function<std::string(Object&)> assign) = 0;
  // The prototype object of the template asset at `assetPath` ("templates/gem.json"), or an
  // empty handle after refusing `at`.
  virtual ObjectHandle templateAsset(const nlohmann::json& at, const std::string& assetPath) = 0;
  virtual const TypeRegistry& registry() const = 0;
  // The engine the values are read into, for codecs that look up its shared assets
  // (materials, meshes, textures); nullptr for readers outside a scene or template load.
  virtual Engine* engine() const { return nullptr; }
};

// What a field codec needs while it reads a value straight from the text of a file
// (JsonCursor, FieldCodec<T>::readText): the same references and templates as FieldReader
// gives, but no refusal. A value read from the text that is wrong in any way makes the read
// return false, and the file is read again through its tree, whose reader says what is wrong
// and where; so a text read may give up on anything, but must never take what the tree's
// reader refuses.
class FieldTextReader {
 public:
  virtual ~FieldTextReader() = default;
  // As FieldReader::resolveLater; a path that names no object, or an `assign` that returns
  // a reason, fails the file's read when the references are resolved.
  virtual void resolveLater(std::string path, std::function<std::string(Object&)> assign) = 0;
  // The prototype of the template asset at `assetPath`, or an empty handle when it cannot be
  // had (the read then fails).
  virtual ObjectHandle templateAsset(const std::string& assetPath) = 0;
  virtual const TypeRegistry& registry() const = 0;
  virtual Engine* engine() const { return nullptr; }
};

// What a copy of an object tree maps: objects and components inside the copied tree go to
// their copies; everything else maps to itself.
class CopyMap {
 public:
  virtual ~CopyMap() = default;
  virtual ObjectHandle map(const ObjectHandle& original) const = 0;
  virtual Component* map(Component* original) const = 0;
};

}  // namespace sr

#pragma once
// Template assets: object trees in asset files ("templates/gem.json"), loaded once on first
// use into prototype objects that never run and are only copied. A template may contain
// instances of other templates, but not of itself, directly or through others.
// Object groups: files of several top-level objects ({"objects": [...]}, as a scene file)
// that scenes include ("templates/level_rig.json"), loaded and kept the same way.

#include "engine/core/handle.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Engine;
class Object;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(Engine& engine) : engine_(engine) {}

  // The prototype of the template at `assetPath`, loading it if needed. On failure returns
  // nullptr and sets `error` (file, line, column, object and field of the fault).
  Object* prototype(const std::string& assetPath, std::string* error);
  bool loaded(const std::string& assetPath) const { return prototypes_.count(assetPath) > 0; }
  // The prototypes of the group at `assetPath` in file order, loading it if needed. On
  // failure returns false and sets `error` as above.
  bool group(const std::string& assetPath, std::vector<const Object*>& out, std::string* error);

 private:
  Engine& engine_;
  bool enterLoading(const std::string& assetPath, std::string* error);

  std::map<std::string, ObjectHandle> prototypes_;
  std::map<std::string, std::vector<ObjectHandle>> groups_;
  std::vector<std::string> loading_;  // the chain of templates being loaded, to catch cycles
};

}  // namespace sr

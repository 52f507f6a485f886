#pragma once
// Template assets: object trees in asset files ("templates/gem.json"), loaded once on first
// use into prototype objects that never run and are only copied. A template may contain
// instances of other templates, but not of itself, directly or through others.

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

 private:
  Engine& engine_;
  std::map<std::string, ObjectHandle> prototypes_;
  std::vector<std::string> loading_;  // the chain of templates being loaded, to catch cycles
};

}  // namespace sr

#pragma once
// Builds detached objects from the object descriptions of a scene or template file and
// refuses bad data with one message that names the file, line and column, the object path
// and the field. Load time only.
//
// An object description:
//   { "name": "Gate", "tag": "Player", "layer": 3, "active": true,
//     "position": [0, 0, 12], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Door", "enabled": true, "openSpeed": 2 } ],
//     "children": [ ... ] }
// A template instance:
//   { "template": "templates/gem.json", "name": "Gem 1", "position": [...], ...,
//     "overrides": { "": { "Gem": { "value": 2 } }, "Body/Mesh": { "Renderer": {...} } },
//     "components": [ ... ], "children": [ ... ] }
// "components" adds components to the instance's root after the template's own (a model
// template that the scene makes the player by adding the player's components to it).
// An include, only in a file's list of top-level objects (a scene's, or an included file's):
//   { "include": "templates/level_rig.json",
//     "overrides": { "Main Camera": { "Camera": {...} }, "Container/Steering": {...} } }
// places copies of every top-level object of that file (a file like a scene file,
// {"objects": [...]}) there, as top-level objects of the scene; override paths start at one
// of them. The included file's references between its own objects point into the copies.
// References are paths from a top-level object of the same file ("Canvas/StartPanel"), an
// included one among them; in a template file the only top-level object is its root.

#include "engine/assets/json_document.h"
#include "engine/assets/asset_reader.h"
#include "engine/core/world.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sr {

class Engine;

// The object at `path` ("Canvas/StartPanel") whose first name is that of one of `roots`, or
// nullptr: how references and an include's overrides name objects.
Object* objectAmong(const std::vector<Object*>& roots, const std::string& path);

class ObjectBuilder final : public AssetReader {
 public:
  ObjectBuilder(Engine& engine, const JsonDocument& document, Residence residence);
  ~ObjectBuilder() override;

  // Builds the roots of a file of the form {"objects": [...]}. False on the first fault.
  bool buildFile(const nlohmann::json& root);
  // Builds each description of the JSON array `list` as a root (an include as the roots it
  // places). False on the first fault.
  bool buildRoots(const nlohmann::json& list);
  // Builds one description as a root.
  bool buildRoot(const nlohmann::json& description);
  // Resolves the references recorded while building, against the built roots.
  bool resolveReferences();
  // Runs the placed components' scene rules (engine/scene/scene_rules.h) on the built roots,
  // after the references are resolved. A scene's load calls it; a template's does not.
  bool checkSceneRules();
  // Hands the built roots over; the builder then no longer frees them.
  std::vector<Object*> takeRoots();
  // The first fault (error()): "<file>:<line>:<column>: object \"<path>\": <Type.field>: <what>".

  // ---- FieldReader: references and templates, which only scene and template files have
  void resolveLater(const nlohmann::json& at, std::string path,
                    std::function<std::string(Object&)> assign) override;
  ObjectHandle templateAsset(const nlohmann::json& at, const std::string& assetPath) override;
  Engine* engine() const override { return &engine_; }

 private:
  struct PendingReference {
    const nlohmann::json* at;
    std::string path;
    std::function<std::string(Object&)> assign;
    std::string objectPath;
    std::string label;
  };

  bool build(const nlohmann::json& description, Object* parent, Object*& out);
  bool buildPlain(const nlohmann::json& d, Object* parent, Object*& out);
  bool buildInstance(const nlohmann::json& d, Object* parent, Object*& out);
  bool buildInclude(const nlohmann::json& d);
  bool applyCommon(const nlohmann::json& d, Object& o, bool nameRequired);
  bool addComponents(const nlohmann::json& list, Object& o);
  bool readComponentFields(const nlohmann::json& fields, Component& c, bool skipType);
  // `find` looks an override's path up; `at` and `owner` name where for messages.
  bool applyOverrides(const nlohmann::json& overrides, const std::string& at, const char* owner,
                      const std::function<Object*(const std::string&)>& find);
  bool buildChildren(const nlohmann::json& d, Object& o);
  // `unknown component type "<name>"`, with the nearest creatable type when one is close.
  std::string unknownComponentType(const std::string& name) const;

  Engine& engine_;
  Residence residence_;
  std::vector<Object*> roots_;
  std::vector<PendingReference> pending_;
  std::vector<Component*> built_;  // components whose fields this builder read
  // Where the file describes each object it built (a template instance's root, an include's
  // copies), for locating a broken scene rule: in build order, sorted by object when the
  // rules are checked (a level builds a thousand objects and looks up only those it refuses).
  std::vector<std::pair<const Object*, const nlohmann::json*>> described_;
};

}  // namespace sr

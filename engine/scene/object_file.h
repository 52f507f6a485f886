#pragma once
// Reading the objects of a scene, object group or template file. The file is read straight
// from its text first (ObjectTextBuilder), which builds no tree of it; a file that read gives
// up on is read again through its tree (ObjectBuilder), which refuses it with the file, line,
// column, object and field, or builds it when the text read merely declined a form it does
// not take. Either way the objects built are the same.

#include "engine/core/world.h"

#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Engine;

enum class ObjectFileKind {
  Objects,   // {"objects": [...]}: a scene, or a group that scenes include
  Template,  // one object description, the template's root
};

struct ObjectFileRead {
  ObjectFileKind kind = ObjectFileKind::Objects;
  Residence residence = Residence::Staged;
  bool sceneRules = false;  // also check the placed components' scene rules (a scene's load)
};

// Builds the roots of the file at `assetPath` (for messages) whose text is `text`. On success
// the caller owns `roots` (detached, in `how.residence`); on failure nothing is left built
// and `error` is the located refusal.
bool readObjectFile(Engine& engine, std::string_view assetPath, std::string text, const ObjectFileRead& how,
                    std::vector<Object*>& roots, std::string* error);

// Each way alone, for the tests and benchmarks that hold them side by side.
// From the text only: false when it gives up, with nothing left built.
bool readObjectFileFromText(Engine& engine, std::string_view text, const ObjectFileRead& how,
                            std::vector<Object*>& roots);
// Through the tree only.
bool readObjectFileThroughTree(Engine& engine, std::string_view assetPath, std::string text,
                               const ObjectFileRead& how, std::vector<Object*>& roots, std::string* error);

}  // namespace sr

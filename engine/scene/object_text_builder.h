#pragma once
// Builds detached objects from a scene or template file straight from its text (JsonCursor),
// without a tree of it: what ObjectBuilder builds from the file's tree, in the same order and
// with the same side effects (templates, meshes and materials loaded as the fields name
// them). It words no refusal: on anything it does not take it gives up, frees what it built,
// and the caller reads the file again through ObjectBuilder, which says what is wrong and
// where (engine/scene/object_file.h). A file it takes, ObjectBuilder takes too and builds the
// same; it may give up on files ObjectBuilder takes (a key written with an escape), which
// then cost the second read.
//
// Members of each object are met in the tree's order, by key (JsonCursor::readMembers), as
// ObjectBuilder meets them, so the files' member order changes nothing.

#include "engine/assets/json_cursor.h"
#include "engine/core/field_reader.h"
#include "engine/core/world.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Component;
class Engine;

class ObjectTextBuilder final : public FieldTextReader {
 public:
  ObjectTextBuilder(Engine& engine, std::string_view text, Residence residence);
  ~ObjectTextBuilder() override;
  ObjectTextBuilder(const ObjectTextBuilder&) = delete;
  ObjectTextBuilder& operator=(const ObjectTextBuilder&) = delete;

  // The whole text as a file of the form {"objects": [...]}, or as one description (a
  // template). False when it gives up.
  bool buildFile();
  bool buildRoot();
  // Resolves the references recorded while building, then runs the after-read hooks.
  bool resolveReferences();
  // Whether the built roots keep every scene rule (engine/scene/scene_rules.h).
  bool sceneRulesKept() const;
  // Hands the built roots over; the builder then no longer frees them.
  std::vector<Object*> takeRoots();

  // ---- FieldTextReader
  void resolveLater(std::string path, std::function<std::string(Object&)> assign) override;
  ObjectHandle templateAsset(const std::string& assetPath) override;
  const TypeRegistry& registry() const override;
  Engine* engine() const override { return &engine_; }

 private:
  // The members of one object: [first, end) of the cursor's members().
  struct Members {
    std::size_t first = 0;
    std::size_t end = 0;
  };
  class MemberScope;
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  std::size_t find(const Members& m, std::string_view key) const;
  bool onlyKeys(const Members& m, std::initializer_list<const char*> allowed) const;
  // Reads the value of member `index` with `read`, which must take all of it.
  template <class Read>
  bool readMember(std::size_t index, Read read);

  bool buildRoots();
  bool buildInclude(const Members& d);
  bool build(const Members& d, Object* parent, Object*& out);
  bool buildPlain(const Members& d, Object* parent, Object*& out);
  bool buildInstance(const Members& d, Object* parent, Object*& out);
  bool applyCommon(const Members& d, Object& o, bool nameRequired);
  bool addComponents(Object& o);
  bool readComponentFields(const Members& fields, Component& c, bool skipType);
  bool applyOverrides(const std::function<Object*(const std::string&)>& find);
  bool buildChildren(const Members& d, Object& o);

  struct PendingReference {
    std::string path;
    std::function<std::string(Object&)> assign;
  };

  Engine& engine_;
  JsonCursor cursor_;
  Residence residence_;
  std::vector<Object*> roots_;
  std::vector<PendingReference> pending_;
  std::vector<Component*> built_;  // components whose fields this builder read
};

}  // namespace sr

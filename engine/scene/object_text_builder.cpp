/*
 * Builds objects by walking one cursor over the text: each JSON object's members are listed first,
 * then the wanted ones are read by seeking to their values. The lists of nested objects share the
 * cursor's member list like a stack, which the member scopes push and pop. Every step returns
 * false to give up, and finished or half-built roots wait in `roots_` until they are taken or
 * destroyed. References are only recorded during the build, so they must be resolved before the
 * roots are handed over.
 */
#include "engine/scene/object_text_builder.h"

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/object_copier.h"
#include "engine/scene/scene_rules.h"

#include <algorithm>

namespace sr {

// The members of the object that comes next, for as long as the scope lasts; then the cursor
// stands after the object again, whichever member was read last.
class ObjectTextBuilder::MemberScope {
 public:
  // The range starts where the enclosing objects' members end: inside an outermost object of three
  // members, a nested object's range begins at 3. Scopes must therefore end in the reverse order
  // of their start, as nested blocks do.
  explicit MemberScope(JsonCursor& cursor) : cursor_(cursor) {
    ok_ = cursor_.readMembers(members_.first);
    members_.end = cursor_.members().size();
    after_ = cursor_.offset();
  }
  // The list is dropped even after a failed read, but the cursor is moved only when the end of the
  // object is known.
  ~MemberScope() {
    cursor_.dropMembers(members_.first);
    if (ok_) cursor_.seek(after_);
  }
  MemberScope(const MemberScope&) = delete;
  MemberScope& operator=(const MemberScope&) = delete;

  bool ok() const { return ok_; }
  const Members& members() const { return members_; }

 private:
  JsonCursor& cursor_;
  Members members_;
  std::size_t after_ = 0;
  bool ok_ = false;
};

ObjectTextBuilder::ObjectTextBuilder(Engine& engine, std::string_view text, Residence residence)
    : engine_(engine), cursor_(text), residence_(residence) {}

ObjectTextBuilder::~ObjectTextBuilder() {
  // Whatever was not handed over was given up on: free it without hooks.
  for (Object* root : roots_) engine_.world().discardDetached(*root);
}

// The swap leaves `roots_` empty, so the destructor finds nothing to discard.
std::vector<Object*> ObjectTextBuilder::takeRoots() {
  std::vector<Object*> roots;
  roots.swap(roots_);
  return roots;
}

const TypeRegistry& ObjectTextBuilder::registry() const { return engine_.registry(); }

// Returns an index into the cursor's whole member list, not one relative to `m.first`. It stays
// good while nested scopes come and go, since they only use the places above this range.
std::size_t ObjectTextBuilder::find(const Members& m, std::string_view key) const {
  const std::vector<JsonMember>& members = cursor_.members();
  for (std::size_t i = m.first; i < m.end; ++i)
    if (members[i].key == key) return i;
  return none;
}

bool ObjectTextBuilder::onlyKeys(const Members& m, std::initializer_list<const char*> allowed) const {
  const std::vector<JsonMember>& members = cursor_.members();
  for (std::size_t i = m.first; i < m.end; ++i)
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return members[i].key == k; }))
      return false;
  return true;
}

template <class Read>
bool ObjectTextBuilder::readMember(std::size_t index, Read read) {
  // Copied, not referenced: `read` may open nested scopes that grow the list and move its storage,
  // and `member.end` is needed afterwards.
  const JsonMember member = cursor_.members()[index];
  cursor_.seek(member.value);
  // A reader that returns true but stops short of the value's end, or runs past it, counts as a
  // failure.
  return read() && cursor_.offset() == member.end;
}

bool ObjectTextBuilder::buildFile() {
  {
    MemberScope root(cursor_);
    if (!root.ok()) return false;
    const std::size_t objects = find(root.members(), "objects");
    if (objects == none || !onlyKeys(root.members(), {"objects"})) return false;
    if (!readMember(objects, [&] { return buildRoots(); })) return false;
  }
  // Checked outside the block because the scope's end puts the cursor after the root object.
  // Before that it stands after the last member read, which need not be the last in the text.
  return cursor_.atEnd();
}

bool ObjectTextBuilder::buildRoot() {
  {
    MemberScope description(cursor_);
    if (!description.ok()) return false;
    Object* root = nullptr;
    const bool built = build(description.members(), nullptr, root);
    if (root) roots_.push_back(root);  // freed by the destructor when not handed over
    if (!built) return false;
  }
  return cursor_.atEnd();
}

bool ObjectTextBuilder::buildRoots() {
  if (!cursor_.enterArray()) return false;
  while (cursor_.nextElement()) {
    MemberScope d(cursor_);
    if (!d.ok()) return false;
    if (find(d.members(), "include") != none) {
      if (!buildInclude(d.members())) return false;
      continue;
    }
    Object* root = nullptr;
    const bool built = build(d.members(), nullptr, root);
    // Stored before `built` is tested: `build` sets `root` as soon as the object exists, so a
    // half-built one is freed too.
    if (root) roots_.push_back(root);
    if (!built) return false;
  }
  // The loop ends both at the closing bracket and on malformed text; only this test tells them
  // apart.
  return !cursor_.failed();
}

bool ObjectTextBuilder::buildInclude(const Members& d) {
  if (!onlyKeys(d, {"include", "overrides"})) return false;
  std::string path;
  if (!readMember(find(d, "include"), [&] { return readFieldText(cursor_, path, *this); })) return false;
  std::vector<const Object*> originals;
  std::string groupError;
  if (!engine_.templates().group(path, originals, &groupError)) return false;
  // Copied in one call so that references between the group's objects point into these copies and
  // not at the originals.
  const std::vector<Object*> copies = copyTrees(engine_.world(), originals, nullptr, residence_);
  roots_.insert(roots_.end(), copies.begin(), copies.end());  // freed by the destructor on giving up
  const std::size_t overrides = find(d, "overrides");
  if (overrides == none) return true;
  return readMember(overrides, [&] {
    // Looks only among this include's copies. When a scene includes the same file twice, both sets
    // have equal names, and a search of `roots_` could change the wrong set.
    return applyOverrides([&](const std::string& p) { return objectAmong(copies, p); });
  });
}

bool ObjectTextBuilder::build(const Members& d, Object* parent, Object*& out) {
  // `buildRoots` handles includes before it calls this, so one that arrives here is a child or a
  // template's root, where includes are not taken.
  if (find(d, "include") != none) return false;
  return find(d, "template") != none ? buildInstance(d, parent, out) : buildPlain(d, parent, out);
}

bool ObjectTextBuilder::applyCommon(const Members& d, Object& o, bool nameRequired) {
  if (const std::size_t name = find(d, "name"); name != none) {
    std::string text;
    if (!readMember(name, [&] { return readFieldText(cursor_, text, *this); })) return false;
    // A slash separates the names in a reference path, so a name holding one could not be looked
    // up.
    if (text.empty() || text.find('/') != std::string::npos) return false;
    o.setName(text);
  } else if (nameRequired) {
    return false;
  }
  // In the order ObjectBuilder sets them.
  const auto set = [&](const char* key, auto apply) {
    const std::size_t index = find(d, key);
    return index == none || readMember(index, apply);
  };
  return set("tag", [&] {
           std::string v;
           return readFieldText(cursor_, v, *this) && (o.setTag(v), true);
         }) &&
         set("layer", [&] {
           int v = 0;
           if (!readFieldText(cursor_, v, *this) || v < 0 || v > 31) return false;
           o.setLayer(v);
           return true;
         }) &&
         set("active", [&] {
           bool v = true;
           return readFieldText(cursor_, v, *this) && (o.setActive(v), true);
         }) &&
         set("position", [&] {
           Vec3 v;
           return readFieldText(cursor_, v, *this) && (o.setLocalPosition(v), true);
         }) &&
         set("rotation", [&] {
           Quat v;
           return readFieldText(cursor_, v, *this) && (o.setLocalRotation(v), true);
         }) &&
         set("scale", [&] {
           Vec3 v;
           // Peeking takes nothing, so the other branch still reads the value from its start. A
           // scale of 2 becomes {2, 2, 2}.
           if (cursor_.peek() == JsonCursor::Kind::Number) {
             // One number for all three, converted as the tree's reader converts it.
             nlohmann::json s;
             if (!cursor_.readNumber(s)) return false;
             const float f = s.get<float>();
             v = {f, f, f};
           } else if (!readFieldText(cursor_, v, *this)) {
             return false;
           }
           o.setLocalScale(v);
           return true;
         });
}

bool ObjectTextBuilder::buildPlain(const Members& d, Object* parent, Object*& out) {
  if (!onlyKeys(d, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}))
    return false;
  // `out` is set before anything can fail, so the caller can free the object. The empty name is a
  // placeholder that `applyCommon` must replace, as the name is required here.
  out = &engine_.world().createDetached("", parent, residence_);
  if (!applyCommon(d, *out, true)) return false;
  if (const std::size_t components = find(d, "components");
      components != none && !readMember(components, [&] { return addComponents(*out); }))
    return false;
  return buildChildren(d, *out);
}

bool ObjectTextBuilder::buildInstance(const Members& d, Object* parent, Object*& out) {
  if (!onlyKeys(d, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides",
                    "components", "children"}))
    return false;
  std::string path;
  if (!readMember(find(d, "template"), [&] { return readFieldText(cursor_, path, *this); })) return false;
  std::string templateError;
  Object* prototype = engine_.templates().prototype(path, &templateError);
  if (!prototype) return false;
  // The prototype is never changed: everything below writes to the copy. Until this line `out`
  // stays null, so a missing template leaves nothing to free.
  out = &copyTree(engine_.world(), *prototype, parent, residence_);
  if (!applyCommon(d, *out, false)) return false;
  Object& root = *out;
  // Overrides run before the instance's own components and children are added, so they reach only
  // what came from the template. Overriding a "Gem" that only "components" supplies makes the read
  // give up.
  if (const std::size_t overrides = find(d, "overrides");
      overrides != none && !readMember(overrides, [&] {
        return applyOverrides([&](const std::string& p) { return root.find(p); });
      }))
    return false;
  if (const std::size_t components = find(d, "components");
      components != none && !readMember(components, [&] { return addComponents(*out); }))
    return false;
  return buildChildren(d, *out);
}

bool ObjectTextBuilder::buildChildren(const Members& d, Object& o) {
  const std::size_t children = find(d, "children");
  if (children == none) return true;
  return readMember(children, [&] {
    if (!cursor_.enterArray()) return false;
    while (cursor_.nextElement()) {
      MemberScope child(cursor_);
      Object* built = nullptr;
      // The child is created under `o` and not stored in `roots_`, so discarding the root frees it
      // once.
      if (!child.ok() || !build(child.members(), &o, built)) return false;  // a child goes with its root
    }
    return !cursor_.failed();
  });
}

bool ObjectTextBuilder::addComponents(Object& o) {
  if (!cursor_.enterArray()) return false;
  while (cursor_.nextElement()) {
    MemberScope c(cursor_);
    if (!c.ok()) return false;
    // The type is looked up by key before any other member is read, because it decides which
    // fields exist.
    const std::size_t type = find(c.members(), "type");
    if (type == none) return false;
    std::string typeName;
    if (!readMember(type, [&] { return readFieldText(cursor_, typeName, *this); })) return false;
    const TypeInfo* info = engine_.registry().find(typeName);
    if (!info || !info->create) return false;
    bool enabled = true;
    if (const std::size_t e = find(c.members(), "enabled");
        e != none && !readMember(e, [&] { return readFieldText(cursor_, enabled, *this); }))
      return false;
    engine_.world().adopt(o, info->create(), *info, enabled);
    // The component just adopted is the last in the list. "type" and "enabled" were read above, so
    // they are skipped as fields.
    if (!readComponentFields(c.members(), *o.components().back(), true)) return false;
  }
  return !cursor_.failed();
}

// With `skipType` false, as for overrides, "type" and "enabled" get no special treatment and must
// be registered fields or the read gives up.
bool ObjectTextBuilder::readComponentFields(const Members& fields, Component& c, bool skipType) {
  const TypeInfo& info = c.type();
  for (std::size_t i = fields.first; i < fields.end; ++i) {
    const std::string_view key = cursor_.members()[i].key;
    if (skipType && (key == "type" || key == "enabled")) continue;
    const FieldInfo* f = info.findField(key);
    if (!f || !readMember(i, [&] { return f->readText(c, cursor_, *this); })) return false;
  }
  // Listed once however often its fields are read, so its after-read hook runs once. A component
  // described by its type alone is listed as well.
  if (std::find(built_.begin(), built_.end(), &c) == built_.end()) built_.push_back(&c);
  return true;
}

// Walks three levels: object path, component type name, fields. Each level has its own scope, and
// a path or type that matches nothing gives up.
bool ObjectTextBuilder::applyOverrides(const std::function<Object*(const std::string&)>& find) {
  MemberScope targets(cursor_);
  if (!targets.ok()) return false;
  for (std::size_t t = targets.members().first; t < targets.members().end; ++t) {
    Object* o = find(std::string(cursor_.members()[t].key));
    if (!o) return false;
    const bool applied = readMember(t, [&] {
      MemberScope types(cursor_);
      if (!types.ok()) return false;
      for (std::size_t k = types.members().first; k < types.members().end; ++k) {
        const std::string_view typeName = cursor_.members()[k].key;
        Component* component = nullptr;
        for (const auto& c : o->components())
          if (c->type().name == typeName) {
            component = c.get();
            break;
          }
        if (!component) return false;
        const bool read = readMember(k, [&] {
          MemberScope fields(cursor_);
          return fields.ok() && readComponentFields(fields.members(), *component, false);
        });
        if (!read) return false;
      }
      return true;
    });
    if (!applied) return false;
  }
  return true;
}

// The target may stand later in the file and not exist yet, so the path and the setter are kept
// until all roots are built.
void ObjectTextBuilder::resolveLater(std::string path, std::function<std::string(Object&)> assign) {
  pending_.push_back({std::move(path), std::move(assign)});
}

ObjectHandle ObjectTextBuilder::templateAsset(const std::string& assetPath) {
  std::string templateError;
  Object* prototype = engine_.templates().prototype(assetPath, &templateError);
  // The load error is dropped; the field's reader sees just an empty handle.
  return prototype ? prototype->handle() : ObjectHandle();
}

bool ObjectTextBuilder::resolveReferences() {
  for (PendingReference& p : pending_) {
    Object* target = objectAmong(roots_, p.path);
    // `assign` returns a message when it refuses the target, and an empty string means it was set.
    if (!target || !p.assign(*target).empty()) return false;
  }
  pending_.clear();
  // A second pass, so that each hook finds the references of all components set, not just its own.
  // When one reference fails, none of these hooks run.
  for (Component* c : built_) c->onAfterFieldsRead();
  built_.clear();
  return true;
}

// The `sr::` is needed: unqualified, the name would find this member, which takes no arguments,
// and hide the free function.
bool ObjectTextBuilder::sceneRulesKept() const { return sr::sceneRulesKept(roots_); }

}  // namespace sr

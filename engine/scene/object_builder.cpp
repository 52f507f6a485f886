/*
 * Turns a parsed object file into trees of detached objects. Each top-level entry becomes a plain
 * object, a copy of a template or the copies of an included file, and children are built by the
 * same recursion. The first fault is reported through the reader base class and ends the build
 * with false. Finished and half-made roots gather in roots_, which the destructor frees unless
 * takeRoots hands them over. References to other objects wait until resolveReferences, which, like
 * checkSceneRules, searches roots_ and so has to run before takeRoots.
 */
#include "engine/scene/object_builder.h"

#include "engine/core/component.h"
#include "engine/runtime/engine.h"
#include "engine/core/field_codec.h"
#include "engine/assets/nearest_name.h"
#include "engine/scene/object_copier.h"
#include "engine/scene/scene_rules.h"

#include <algorithm>
#include <functional>

namespace sr {

using nlohmann::json;

namespace {

// Matches the plain function pointer that setObjectPathOf takes. The cast is unchecked, so the
// pointer passed along with it must point to an Object.
std::string pathOf(const void* object) { return static_cast<const Object*>(object)->path(); }

}  // namespace

// The residence is used for new objects and for template and include copies alike. The builder
// keeps pointers to JSON nodes in pending_ and described_, so the parsed JSON must stay alive and
// unmoved until references are resolved and the scene rules checked.
ObjectBuilder::ObjectBuilder(Engine& engine, const JsonDocument& document, Residence residence)
    : AssetReader(document, &engine.registry()), engine_(engine), residence_(residence) {}

ObjectBuilder::~ObjectBuilder() {
  // Whatever was not handed over is a refused file: free it without hooks.
  for (Object* root : roots_) engine_.world().discardDetached(*root);
}

// The swap leaves roots_ empty, so the destructor has nothing left to free and the caller must see
// to the objects.
std::vector<Object*> ObjectBuilder::takeRoots() {
  std::vector<Object*> roots;
  roots.swap(roots_);
  return roots;
}

std::string ObjectBuilder::unknownComponentType(const std::string& name) const {
  // Only types a file can create are worth suggesting; the list is too long to print whole.
  const std::vector<std::string> all = engine_.registry().typeNames();
  // These are views into the strings of `all`, which therefore has to outlive the message made
  // below.
  std::vector<std::string_view> creatable;
  for (const std::string& known : all)
    if (const TypeInfo* info = engine_.registry().find(known); info && info->create) creatable.push_back(known);
  return unknownNameMessage("component type", name, creatable, false);
}

bool ObjectBuilder::buildFile(const json& root) {
  setObjectPath({});
  setField({});
  if (!root.is_object() || !root.contains("objects")) return refuse(root, "expected {\"objects\": [...]}");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects") return refuse(it.value(), "unknown key \"" + it.key() + "\" (expected objects)");
  // Indexing a const JSON object by a missing key is undefined in nlohmann::json; the contains
  // test above makes this lookup valid.
  return buildRoots(root["objects"]);
}

bool ObjectBuilder::buildRoots(const json& list) {
  setObjectPath({});
  setField({});
  if (!list.is_array()) return refuse(list, "expected a list of objects, got " + describeJson(list));
  for (const json& d : list) {
    // An entry that is not an object also goes to buildRoot, where build words the refusal.
    bool ok = d.is_object() && d.contains("include") ? buildInclude(d) : buildRoot(d);
    if (!ok) return false;
  }
  return true;
}

bool ObjectBuilder::buildInclude(const json& d) {
  setObjectPath({});
  if (!checkKeys(d, {"include", "overrides"})) return false;
  const json& ref = d["include"];
  setField("include");
  if (!ref.is_string()) return refuse(ref, "expected the path of an object file, got " + describeJson(ref));
  std::vector<const Object*> originals;
  std::string groupError;
  if (!engine_.templates().group(ref.get<std::string>(), originals, &groupError)) {
    // Located twice, as for a template: where the file is included, then the fault inside it.
    return refuseLocated(ref, groupError);
  }
  const std::vector<Object*> copies = copyTrees(engine_.world(), originals, nullptr, residence_);
  roots_.insert(roots_.end(), copies.begin(), copies.end());  // freed by the destructor on a fault
  // The copies share the include entry as their description, so a scene rule broken by one of them
  // can be located at that entry. Objects below the copied roots get no description.
  for (const Object* copy : copies) described_.emplace_back(copy, &d);
  auto it = d.find("overrides");
  if (it == d.end()) return true;
  // An included file may have several roots, so an override path here starts with a root's name,
  // as in "Hut/Door". A template's override path starts below its single root.
  return applyOverrides(*it, "", "the included file",
                        [&](const std::string& path) { return objectAmong(copies, path); });
}

bool ObjectBuilder::buildRoot(const json& description) {
  Object* root = nullptr;
  if (!build(description, nullptr, root)) {
    // build sets `root` as soon as the object exists, even if a later step fails, so a half-built
    // tree still reaches roots_. It stays null when the fault came before creation.
    if (root) roots_.push_back(root);  // freed by the destructor
    return false;
  }
  roots_.push_back(root);
  return true;
}

bool ObjectBuilder::build(const json& d, Object* parent, Object*& out) {
  // The child's name is not read yet, so faults until then are placed at the parent's path
  // followed by "/?". applyCommon switches to the real path once the name is set.
  if (parent) setObjectPathOf(parent, &pathOf, "/?");
  else setObjectPath({});
  setField({});
  if (!d.is_object()) return refuse(d, "expected an object description, got " + describeJson(d));
  if (d.contains("include"))
    return refuse(d["include"], "an include places top-level objects; it cannot be a child or a template's root");
  const bool built = d.contains("template") ? buildInstance(d, parent, out) : buildPlain(d, parent, out);
  if (out) described_.emplace_back(out, &d);
  return built;
}

// Sets the values that plain objects and template instances share. A key that is absent leaves the
// object as it is, so an instance keeps what its template gave it, its name included.
bool ObjectBuilder::applyCommon(const json& d, Object& o, bool nameRequired) {
  if (auto it = d.find("name"); it != d.end()) {
    setField("name");
    std::string name;
    if (!FieldCodec<std::string>::read(*it, name, *this)) return false;
    // Paths are split at '/', so an object with a slash in its name could not be found by path.
    if (name.empty() || name.find('/') != std::string::npos)
      return refuse(*it, "a name must be non-empty and without '/'");
    o.setName(name);
  } else if (nameRequired) {
    setField({});
    return refuse(d, "object has no \"name\"");
  }
  setObjectPathOf(&o, &pathOf);
  struct Key {
    const char* name;
    std::function<bool(const json&)> apply;
  };
  // Keys are applied in this table's order, not the file's, so with two bad values the one listed
  // first here is reported. In the short entries the setter runs only after a successful read, and
  // the comma expression then yields true.
  const Key keys[] = {
      {"tag", [&](const json& j) { std::string v; return FieldCodec<std::string>::read(j, v, *this) && (o.setTag(v), true); }},
      {"layer", [&](const json& j) {
         int v = 0;
         if (!FieldCodec<int>::read(j, v, *this)) return false;
         if (v < 0 || v > 31) return refuse(j, "expected a layer from 0 to 31, got " + describeJson(j));
         o.setLayer(v);
         return true;
       }},
      {"active", [&](const json& j) { bool v = true; return FieldCodec<bool>::read(j, v, *this) && (o.setActive(v), true); }},
      {"position", [&](const json& j) { Vec3 v; return FieldCodec<Vec3>::read(j, v, *this) && (o.setLocalPosition(v), true); }},
      {"rotation", [&](const json& j) { Quat v; return FieldCodec<Quat>::read(j, v, *this) && (o.setLocalRotation(v), true); }},
      {"scale", [&](const json& j) {
         Vec3 v;
         // A single number scales evenly: 2 becomes {2, 2, 2}.
         if (j.is_number()) {
           float s = j.get<float>();
           v = {s, s, s};
         } else if (!FieldCodec<Vec3>::read(j, v, *this)) {
           return false;
         }
         o.setLocalScale(v);
         return true;
       }},
  };
  for (const Key& k : keys) {
    auto it = d.find(k.name);
    if (it == d.end()) continue;
    setField(k.name);
    if (!k.apply(*it)) return false;
  }
  setField({});
  return true;
}

bool ObjectBuilder::buildPlain(const json& d, Object* parent, Object*& out) {
  if (!checkKeys(d, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}))
    return false;
  // The keys were checked first, so a misspelt one creates nothing. `out` is set before anything
  // else can fail, which lets buildRoot pass an unfinished root on for freeing.
  out = &engine_.world().createDetached("", parent, residence_);
  if (!applyCommon(d, *out, true)) return false;
  if (auto it = d.find("components"); it != d.end() && !addComponents(*it, *out)) return false;
  return buildChildren(d, *out);
}

bool ObjectBuilder::buildInstance(const json& d, Object* parent, Object*& out) {
  if (!checkKeys(d, {"template", "name", "tag", "layer", "active", "position", "rotation", "scale",
                     "overrides", "components", "children"}))
    return false;
  const json& ref = d["template"];
  setField("template");
  if (!ref.is_string()) return refuse(ref, "expected the path of a template asset, got " + describeJson(ref));
  std::string templateError;
  Object* prototype = engine_.templates().prototype(ref.get<std::string>(), &templateError);
  if (!prototype) {
    // Located twice: where the scene uses the template, then the fault inside it.
    return refuseLocated(ref, templateError);
  }
  // From here the order matters: the name comes first, so that faults in overrides show the
  // instance's own path, and overrides come before the added components, so they reach only
  // components that the template brought.
  out = &copyTree(engine_.world(), *prototype, parent, residence_);
  if (!applyCommon(d, *out, false)) return false;
  Object& root = *out;
  if (auto it = d.find("overrides"); it != d.end() &&
      !applyOverrides(*it, root.path(), "the template", [&](const std::string& path) { return root.find(path); }))
    return false;
  if (auto it = d.find("components"); it != d.end() && !addComponents(*it, *out)) return false;
  return buildChildren(d, *out);
}

bool ObjectBuilder::buildChildren(const json& d, Object& o) {
  auto it = d.find("children");
  if (it == d.end()) return true;
  setObjectPathOf(&o, &pathOf);
  setField("children");
  if (!it->is_array()) return refuse(*it, "expected a list of objects, got " + describeJson(*it));
  for (const json& child : *it) {
    // `built` needs no cleanup on failure: the child was created under `o`, so it is freed along
    // with the root.
    Object* built = nullptr;
    if (!build(child, &o, built)) return false;
  }
  return true;
}

bool ObjectBuilder::addComponents(const json& list, Object& o) {
  setField("components");
  if (!list.is_array()) return refuse(list, "expected a list of components, got " + describeJson(list));
  for (const json& c : list) {
    // Reading the previous component's fields changed the label, so it is set again for each
    // entry.
    setField("components");
    if (!c.is_object()) return refuse(c, "expected a component, got " + describeJson(c));
    auto type = c.find("type");
    if (type == c.end()) return refuse(c, "component has no \"type\"");
    if (!type->is_string()) return refuse(*type, "expected a type name, got " + describeJson(*type));
    const TypeInfo* info = engine_.registry().find(type->get<std::string>());
    if (!info) return refuse(*type, unknownComponentType(type->get<std::string>()));
    if (!info->create) return refuse(*type, "component type \"" + info->name + "\" cannot be created from a file");
    // Read ahead of the other fields because adopt needs it when the component joins the object.
    bool enabled = true;
    if (auto e = c.find("enabled"); e != c.end()) {
      setField(info->name + ".enabled");
      if (!FieldCodec<bool>::read(*e, enabled, *this)) return false;
    }
    engine_.world().adopt(o, info->create(), *info, enabled);
    // The fields are read after adopt because readComponentFields asks the component for its
    // object. The new component is taken to be the last in the list.
    if (!readComponentFields(c, *o.components().back(), true)) return false;
  }
  return true;
}

bool ObjectBuilder::readComponentFields(const json& fields, Component& c, bool skipType) {
  setObjectPathOf(&c.object(), &pathOf);
  const TypeInfo& info = c.type();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // In a component list these two keys were handled by addComponents. In an override they are
    // not skipped, so "enabled" there is refused unless the type has a field of that name.
    if (skipType && (it.key() == "type" || it.key() == "enabled")) continue;
    setFieldOf(info.name, it.key());
    const FieldInfo* f = info.findField(it.key());
    if (!f) {
      setField(info.name);
      std::vector<std::string_view> names;
      for (const FieldInfo& known : info.fields) names.push_back(known.name);
      return refuse(it.value(), unknownNameMessage("field", it.key(), names, false));
    }
    if (!f->read(c, it.value(), *this)) return false;
  }
  setField({});
  // A component is listed once however often its fields are read, so resolveReferences calls its
  // hook once. Components copied from a template or include get here only when an override names
  // them.
  if (std::find(built_.begin(), built_.end(), &c) == built_.end()) built_.push_back(&c);
  return true;
}

bool ObjectBuilder::applyOverrides(const json& overrides, const std::string& at, const char* owner,
                                   const std::function<Object*(const std::string&)>& find) {
  setObjectPath(at);
  setField("overrides");
  if (!overrides.is_object())
    return refuse(overrides, "expected {\"child/path\": {\"Type\": {fields}}}, got " + describeJson(overrides));
  for (auto target = overrides.begin(); target != overrides.end(); ++target) {
    // The inner loop moves the path to the overridden object, so it goes back to the owner before
    // the next key is looked up.
    setObjectPath(at);
    setField("overrides");
    Object* o = find(target.key());
    if (!o) return refuse(target.value(), std::string(owner) + " has no object \"" + target.key() + "\"");
    if (!target.value().is_object())
      return refuse(target.value(), "expected {\"Type\": {fields}}, got " + describeJson(target.value()));
    for (auto type = target.value().begin(); type != target.value().end(); ++type) {
      setObjectPathOf(o, &pathOf);
      Component* component = nullptr;
      // If the object has several components of one type, the override goes to the first.
      for (const auto& c : o->components())
        if (c->type().name == type.key()) {
          component = c.get();
          break;
        }
      if (!component) return refuse(type.value(), "the object has no " + type.key() + " component to override");
      if (!type.value().is_object()) return refuse(type.value(), "expected {fields}, got " + describeJson(type.value()));
      if (!readComponentFields(type.value(), *component, false)) return false;
    }
  }
  return true;
}

// Puts off a reference, since its target may stand later in the file. The current path and field
// are saved so that a fault is still reported where the reference was written. `assign` returns an
// empty string on success, otherwise the reason for refusal.
void ObjectBuilder::resolveLater(const json& at, std::string path, std::function<std::string(Object&)> assign) {
  pending_.push_back({&at, std::move(path), std::move(assign), objectPath(), field()});
}

// Splits at the first slash: "Hut/Door/Knob" looks for a root "Hut" and then "Door/Knob" below it,
// while "Hut" alone leaves an empty rest. Roots may share a name; if the first lacks the rest of
// the path, the next is tried.
Object* objectAmong(const std::vector<Object*>& roots, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (Object* root : roots)
    if (root->name() == first)
      if (Object* found = root->find(rest)) return found;
  return nullptr;
}

bool ObjectBuilder::resolveReferences() {
  for (PendingReference& p : pending_) {
    setObjectPath(p.objectPath);
    setField(p.label);
    Object* target = objectAmong(roots_, p.path);
    if (!target) return refuse(*p.at, "no object \"" + p.path + "\" in this file");
    std::string why = p.assign(*target);
    if (!why.empty()) return refuse(*p.at, why);
  }
  pending_.clear();
  // The hooks wait until every reference is assigned, so a component can use its references in
  // them. If one reference fails, none of the hooks run.
  for (Component* c : built_) c->onAfterFieldsRead();
  built_.clear();
  return true;
}

bool ObjectBuilder::checkSceneRules() {
  using Described = std::pair<const Object*, const json*>;
  // std::less gives a total order even for pointers to unrelated objects, which the built-in <
  // does not promise. The sort and the binary search below must use the same order.
  const auto byObject = [](const Described& a, const Described& b) { return std::less<>()(a.first, b.first); };
  // Each object is built, and so described, once.
  std::sort(described_.begin(), described_.end(), byObject);
  return sr::checkSceneRules(roots_, [&](const Object& o) -> const json* {
    // Finds the JSON an object was built from. Objects inside a template or include copy have no
    // entry, so the search lands on another object or the end, and the answer is null.
    auto it = std::lower_bound(described_.begin(), described_.end(), Described(&o, nullptr), byObject);
    return it == described_.end() || it->first != &o ? nullptr : it->second;
  }, *this);
}

// Gives a handle to the library's prototype itself, without copying it. An empty handle means that
// the fault has already been reported at `at`.
ObjectHandle ObjectBuilder::templateAsset(const json& at, const std::string& assetPath) {
  std::string templateError;
  Object* prototype = engine_.templates().prototype(assetPath, &templateError);
  if (!prototype) {
    refuseLocated(at, templateError);
    return {};
  }
  return prototype->handle();
}

}  // namespace sr

#include "engine/scene/object_builder.h"

#include "engine/core/component.h"
#include "engine/runtime/engine.h"
#include "engine/core/field_codec.h"
#include "engine/scene/object_copier.h"

#include <algorithm>

namespace sr {

using nlohmann::json;

ObjectBuilder::ObjectBuilder(Engine& engine, const JsonDocument& document, Residence residence)
    : engine_(engine), document_(document), residence_(residence) {}

ObjectBuilder::~ObjectBuilder() {
  // Whatever was not handed over is a refused file: free it without hooks.
  for (Object* root : roots_) engine_.world().discardDetached(*root);
}

std::vector<Object*> ObjectBuilder::takeRoots() {
  std::vector<Object*> roots;
  roots.swap(roots_);
  return roots;
}

const TypeRegistry& ObjectBuilder::registry() const { return engine_.registry(); }

bool ObjectBuilder::refuse(const json& at, std::string message) {
  if (!error_.empty()) return false;  // the first fault is the one to fix
  error_ = document_.where(at) + ": ";
  if (!objectPath_.empty()) error_ += "object \"" + objectPath_ + "\": ";
  if (!label_.empty()) error_ += label_ + ": ";
  error_ += message;
  return false;
}

bool ObjectBuilder::checkKeys(const json& d, std::initializer_list<const char*> allowed) {
  for (auto it = d.begin(); it != d.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
    label_.clear();
    return refuse(it.value(), "unknown key \"" + it.key() + "\" (expected one of " + list + ")");
  }
  return true;
}

bool ObjectBuilder::buildRoots(const json& list) {
  objectPath_.clear();
  label_.clear();
  if (!list.is_array()) return refuse(list, "expected a list of objects, got " + describeJson(list));
  for (const json& d : list)
    if (!buildRoot(d)) return false;
  return true;
}

bool ObjectBuilder::buildRoot(const json& description) {
  Object* root = nullptr;
  if (!build(description, nullptr, root)) {
    if (root) roots_.push_back(root);  // freed by the destructor
    return false;
  }
  roots_.push_back(root);
  return true;
}

bool ObjectBuilder::build(const json& d, Object* parent, Object*& out) {
  objectPath_ = parent ? parent->path() + "/?" : "";
  label_.clear();
  if (!d.is_object()) return refuse(d, "expected an object description, got " + describeJson(d));
  return d.contains("template") ? buildInstance(d, parent, out) : buildPlain(d, parent, out);
}

bool ObjectBuilder::applyCommon(const json& d, Object& o, bool nameRequired) {
  if (auto it = d.find("name"); it != d.end()) {
    label_ = "name";
    std::string name;
    if (!FieldCodec<std::string>::read(*it, name, *this)) return false;
    if (name.empty() || name.find('/') != std::string::npos)
      return refuse(*it, "a name must be non-empty and without '/'");
    o.setName(name);
  } else if (nameRequired) {
    label_.clear();
    return refuse(d, "object has no \"name\"");
  }
  objectPath_ = o.path();
  struct Key {
    const char* name;
    std::function<bool(const json&)> apply;
  };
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
    label_ = k.name;
    if (!k.apply(*it)) return false;
  }
  label_.clear();
  return true;
}

bool ObjectBuilder::buildPlain(const json& d, Object* parent, Object*& out) {
  if (!checkKeys(d, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}))
    return false;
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
  label_ = "template";
  if (!ref.is_string()) return refuse(ref, "expected the path of a template asset, got " + describeJson(ref));
  std::string templateError;
  Object* prototype = engine_.templates().prototype(ref.get<std::string>(), &templateError);
  if (!prototype) {
    // Located twice: where the scene uses the template, then the fault inside it.
    if (error_.empty()) error_ = document_.where(ref) + ": " + templateError;
    return false;
  }
  out = &copyTree(engine_.world(), *prototype, parent, residence_);
  if (!applyCommon(d, *out, false)) return false;
  if (auto it = d.find("overrides"); it != d.end() && !applyOverrides(*it, *out)) return false;
  if (auto it = d.find("components"); it != d.end() && !addComponents(*it, *out)) return false;
  return buildChildren(d, *out);
}

bool ObjectBuilder::buildChildren(const json& d, Object& o) {
  auto it = d.find("children");
  if (it == d.end()) return true;
  objectPath_ = o.path();
  label_ = "children";
  if (!it->is_array()) return refuse(*it, "expected a list of objects, got " + describeJson(*it));
  for (const json& child : *it) {
    Object* built = nullptr;
    if (!build(child, &o, built)) return false;
  }
  return true;
}

bool ObjectBuilder::addComponents(const json& list, Object& o) {
  label_ = "components";
  if (!list.is_array()) return refuse(list, "expected a list of components, got " + describeJson(list));
  for (const json& c : list) {
    label_ = "components";
    if (!c.is_object()) return refuse(c, "expected a component, got " + describeJson(c));
    auto type = c.find("type");
    if (type == c.end()) return refuse(c, "component has no \"type\"");
    if (!type->is_string()) return refuse(*type, "expected a type name, got " + describeJson(*type));
    const TypeInfo* info = engine_.registry().find(type->get<std::string>());
    if (!info) return refuse(*type, "unknown component type \"" + type->get<std::string>() + "\"");
    if (!info->create) return refuse(*type, "component type \"" + info->name + "\" cannot be created from a file");
    bool enabled = true;
    if (auto e = c.find("enabled"); e != c.end()) {
      label_ = info->name + ".enabled";
      if (!FieldCodec<bool>::read(*e, enabled, *this)) return false;
    }
    engine_.world().adopt(o, info->create(), *info, enabled);
    if (!readComponentFields(c, *o.components().back(), true)) return false;
  }
  return true;
}

bool ObjectBuilder::readComponentFields(const json& fields, Component& c, bool skipType) {
  objectPath_ = c.object().path();
  const TypeInfo& info = c.type();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (skipType && (it.key() == "type" || it.key() == "enabled")) continue;
    label_ = info.name + "." + it.key();
    const FieldInfo* f = info.findField(it.key());
    if (!f) {
      label_ = info.name;
      return refuse(it.value(), "unknown field \"" + it.key() + "\"");
    }
    if (!f->read(c, it.value(), *this)) return false;
  }
  label_.clear();
  if (std::find(built_.begin(), built_.end(), &c) == built_.end()) built_.push_back(&c);
  return true;
}

bool ObjectBuilder::applyOverrides(const json& overrides, Object& root) {
  label_ = "overrides";
  if (!overrides.is_object())
    return refuse(overrides, "expected {\"child/path\": {\"Type\": {fields}}}, got " + describeJson(overrides));
  for (auto target = overrides.begin(); target != overrides.end(); ++target) {
    objectPath_ = root.path();
    label_ = "overrides";
    Object* o = root.find(target.key());
    if (!o) return refuse(target.value(), "the template has no object \"" + target.key() + "\"");
    if (!target.value().is_object())
      return refuse(target.value(), "expected {\"Type\": {fields}}, got " + describeJson(target.value()));
    for (auto type = target.value().begin(); type != target.value().end(); ++type) {
      objectPath_ = o->path();
      Component* component = nullptr;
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

void ObjectBuilder::resolveLater(const json& at, std::string path, std::function<std::string(Object&)> assign) {
  pending_.push_back({&at, std::move(path), std::move(assign), objectPath_, label_});
}

Object* ObjectBuilder::findBuilt(const std::string& path) const {
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (Object* root : roots_)
    if (root->name() == first)
      if (Object* found = root->find(rest)) return found;
  return nullptr;
}

bool ObjectBuilder::resolveReferences() {
  for (PendingReference& p : pending_) {
    objectPath_ = p.objectPath;
    label_ = p.label;
    Object* target = findBuilt(p.path);
    if (!target) return refuse(*p.at, "no object \"" + p.path + "\" in this file");
    std::string why = p.assign(*target);
    if (!why.empty()) return refuse(*p.at, why);
  }
  pending_.clear();
  for (Component* c : built_) c->onAfterFieldsRead();
  built_.clear();
  return true;
}

ObjectHandle ObjectBuilder::templateAsset(const json& at, const std::string& assetPath) {
  std::string templateError;
  Object* prototype = engine_.templates().prototype(assetPath, &templateError);
  if (!prototype) {
    if (error_.empty()) error_ = document_.where(at) + ": " + templateError;
    return {};
  }
  return prototype->handle();
}

}  // namespace sr

#pragma once
// The one registry of component types: each type's name (as scene files spell it), its
// creation priority, its fields (name, member, codec) and the operations that scenes may
// bind (name, member function, optional int, float, bool or text argument). The scene
// loader, the template copier, UI buttons, animation events and calls scheduled by name all
// go through it. Types are registered once at start-up, before any scene is loaded:
//
//   struct Door : Component {
//     static constexpr const char* TypeName = "Door";
//     static void reflect(TypeBuilder<Door>& t) {
//       t.field("openSpeed", &Door::openSpeed).operation("Open", &Door::open);
//     }
//     float openSpeed = 1;
//     void open();
//   };
//   registry.add<Door>();
//
// Creation priority: on a scene load, lower priorities are created first; equal ones in file
// order. Managers that others read at their creation use a negative priority.

#include "engine/core/field_codec_fwd.h"
#include "engine/core/field_reader.h"
#include "engine/core/operation_argument.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sr {

class Collider;
class Collider2D;
class Component;
class Log;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
  // The same straight from the text: false on anything read would refuse (field_codec.h).
  std::function<bool(Component&, JsonCursor&, FieldTextReader&)> readText;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(const Component&, Component&, const CopyMap&)> copy;
};

struct OperationInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Component&, const OperationArgument&)> invoke;
};

struct TypeInfo {
  std::string name;
  int priority = 0;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty: not creatable from files
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // The type has its own update (afterUpdate) hook. Each per-frame stage walks only the
  // components whose type has its hook: a scene of 100,000 colliders must not pay for
  // hooks they lack, nor 10,000 movers for an after-update hook they lack.
  bool hasUpdate = true;
  bool hasAfterUpdate = true;
  // The type has its own trigger hooks: onTriggerEnter or onTriggerExit (3D), and
  // onTriggerEnter2D. Trigger events are delivered to such components only, so an object
  // of a thousand colliders does not walk them all for every contact.
  bool hearsTriggers = true;
  bool hearsTriggers2D = true;
  // Rules a component of this type must keep where a scene places it (a door under its
  // group, a wall with its buttons). Each gives an empty text when kept, else one sentence
  // naming the rule; the scene loader refuses a scene that breaks one, at the placement.
  std::vector<std::function<std::string(const Component&)>> sceneRules;

  const FieldInfo* findField(std::string_view fieldName) const;
  const OperationInfo* findOperation(std::string_view operationName) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
      return FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
    };
    f.readText = [member](Component& c, JsonCursor& cursor, FieldTextReader& r) {
      return readFieldText<M>(cursor, static_cast<T&>(c).*member, r);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<M>::write(static_cast<const T&>(c).*member);
    };
    f.copy = [member](const Component& src, Component& dst, const CopyMap& m) {
      FieldCodec<M>::copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, m);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& operation(std::string name, void (T::*fn)()) {
    return addOperation(std::move(name), ArgumentKind::None,
                        [fn](Component& c, const OperationArgument&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(int)) {
    return addOperation(std::move(name), ArgumentKind::Int, [fn](Component& c, const OperationArgument& a) {
      (static_cast<T&>(c).*fn)(std::get<int>(a));
    });
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(float)) {
    return addOperation(std::move(name), ArgumentKind::Float, [fn](Component& c, const OperationArgument& a) {
      (static_cast<T&>(c).*fn)(std::get<float>(a));
    });
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(bool)) {
    return addOperation(std::move(name), ArgumentKind::Bool, [fn](Component& c, const OperationArgument& a) {
      (static_cast<T&>(c).*fn)(std::get<bool>(a));
    });
  }
  TypeBuilder& operation(std::string name, void (T::*fn)(const std::string&)) {
    return addOperation(std::move(name), ArgumentKind::Text, [fn](Component& c, const OperationArgument& a) {
      (static_cast<T&>(c).*fn)(std::get<std::string>(a));
    });
  }

 private:
  TypeBuilder& addOperation(std::string name, ArgumentKind kind,
                            std::function<void(Component&, const OperationArgument&)> invoke) {
    info_.operations.push_back({std::move(name), kind, std::move(invoke)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // Registers T under T::TypeName with T::reflect (if T has one) and T::CreationPriority (if
  // it has one, else 0). Registering the same type twice returns the first entry.
  template <class T>
  const TypeInfo& add() {
    if (const TypeInfo* existing = find(typeid(T))) return *existing;
    TypeInfo& info = insert(typeid(T), nameOf<T>());
    if constexpr (requires { T::CreationPriority; }) info.priority = T::CreationPriority;
    // A type that does not declare update or afterUpdate (nor has a base that does) names
    // them as members of Component itself, and so for the trigger hooks. (Hooks are
    // overridden in the public section; a private override is refused here at compile time
    // rather than silently never called.)
    info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info.hasAfterUpdate = !std::is_same_v<decltype(&T::afterUpdate), void (Component::*)()>;
    info.hearsTriggers = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
                         !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>;
    info.hearsTriggers2D = !std::is_same_v<decltype(&T::onTriggerEnter2D), void (Component::*)(Collider2D&)>;
    if constexpr (std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::reflect(b); }) {
      TypeBuilder<T> builder(info);
      T::reflect(builder);
    }
    return info;
  }

  // Adds a rule that every placed T must keep in a scene (see TypeInfo::sceneRules).
  template <class T>
  void addSceneRule(std::function<std::string(const T&)> rule) {
    add<T>();
    byType_.at(typeid(T))->sceneRules.push_back(
        [rule = std::move(rule)](const Component& c) { return rule(static_cast<const T&>(c)); });
  }

  // The entry for T, registering it first if needed (components added from code).
  template <class T>
  const TypeInfo& ensure() {
    return add<T>();
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<std::string> typeNames() const;
  // Some registered type offers an operation of that name (what a button, an animation event
  // or a scheduled call may name at all).
  bool offersOperation(std::string_view operationName) const;

 private:
  template <class T>
  static std::string nameOf() {
    if constexpr (requires { T::TypeName; }) return T::TypeName;
    else return typeid(T).name();
  }
  TypeInfo& insert(std::type_index type, std::string name);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::string, TypeInfo*> byName_;
};

// The fields of `component` as one JSON object ({"openSpeed": 2, ...}), in the order they
// were registered, after its before-written hook has run (so a component that keeps a map
// mirrors it into its stored lists first). The counterpart of a scene read, which runs the
// after-read hook once every field and reference is in place.
nlohmann::json writeFields(Component& component);

// Calls `operation` with `argument` on every component of `object` whose type offers it (an
// int argument also serves a float operation). Returns how many were called. When none
// offers it, or the argument does not fit, logs one line per object and name and goes on.
int sendOperation(Object& object, std::string_view operation, const OperationArgument& argument, Log& log);
// The same on one component only.
bool invokeOperation(Component& component, std::string_view operation,
                     const OperationArgument& argument, Log& log);

}  // namespace sr

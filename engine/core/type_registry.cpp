/*
 * Keeps the table of component types and turns operation names given as text into calls on live
 * components. Registration puts each type's entry in one owning list and points two maps at it,
 * one keyed by C++ type and one by name. A call by name looks the operation up in the component's
 * type, converts the argument to the kind the operation takes, and only then runs the stored
 * callable. A name or argument that does not fit ends in a log line, not an exception.
 */
#include "engine/core/type_registry.h"

#include "engine/core/component.h"
#include "engine/log/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sr {

// A linear scan in which the first match wins. The result points into the fields vector, so adding
// a field afterwards can invalidate it.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

nlohmann::json writeFields(Component& component) {
  component.onBeforeFieldsWritten();
  nlohmann::json out = nlohmann::json::object();
  for (const FieldInfo& f : component.type().fields) out[f.name] = f.write(component);
  return out;
}

const OperationInfo* TypeInfo::findOperation(std::string_view operationName) const {
  for (const OperationInfo& o : operations)
    if (o.name == operationName) return &o;
  return nullptr;
}

TypeInfo& TypeRegistry::insert(std::type_index type, std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // The maps keep this raw pointer. It stays valid when types_ grows, because the vector moves
  // only the unique_ptrs and not the entries they own.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byType_[type] = raw;
  byName_[raw->name] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  // The map is keyed by std::string without a transparent hash, so the view has to be copied into
  // a string for the lookup.
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

bool TypeRegistry::offersOperation(std::string_view operationName) const {
  for (const auto& type : types_)
    if (type->findOperation(operationName)) return true;
  return false;
}

std::vector<std::string> TypeRegistry::typeNames() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->name);
  // Sorting makes the list independent of the order in which types were registered.
  std::sort(names.begin(), names.end());
  return names;
}

std::string registeredNameOf(const TypeRegistry& registry, const std::type_info& type) {
  const TypeInfo* info = registry.find(std::type_index(type));
  return info ? info->name : std::string("component");
}

namespace {

// An argument given as an int also serves an operation that takes a float.
bool fitArgument(ArgumentKind wanted, const OperationArgument& given, OperationArgument& out) {
  ArgumentKind kind = kindOf(given);
  // An operation without a parameter accepts whatever it is given and drops it.
  if (wanted == ArgumentKind::None) {
    out = std::monostate{};
    return true;
  }
  if (kind == wanted) {
    out = given;
    return true;
  }
  // The widening goes one way: int 3 reaches a float operation as 3.0f, but 3.0f is refused by an
  // int operation.
  if (wanted == ArgumentKind::Float && kind == ArgumentKind::Int) {
    out = static_cast<float>(std::get<int>(given));
    return true;
  }
  return false;
}

// Reports each (object, operation) problem once, so a button pressed every frame does not
// flood the log.
void reportOnce(Log& log, const std::string& key, const std::string& line) { log.infoOnce(key, line); }

}  // namespace

bool invokeOperation(Component& component, std::string_view operation,
                     const OperationArgument& argument, Log& log) {
  const OperationInfo* op = component.type().findOperation(operation);
  std::string where = "object \"" + component.object().path() + "\"";
  if (!op) {
    reportOnce(log, where + "/" + component.type().name + "." + std::string(operation),
               where + ": " + component.type().name + " has no operation \"" + std::string(operation) + "\"");
    return false;
  }
  OperationArgument fitted;
  if (!fitArgument(op->argument, argument, fitted)) {
    reportOnce(log, where + "/" + std::string(operation) + "/arg",
               where + ": operation \"" + std::string(operation) + "\" takes " +
                   argumentKindName(op->argument) + ", was given " + argumentKindName(kindOf(argument)));
    return false;
  }
  // The argument must be fitted first, since the callables built by TypeBuilder read it with
  // std::get, which throws on another kind.
  op->invoke(component, fitted);
  return true;
}

int sendOperation(Object& object, std::string_view operation, const OperationArgument& argument, Log& log) {
  int called = 0;
  bool argumentMismatch = false;
  // Copy the list: an operation may add components to the object.
  std::vector<Component*> targets;
  for (const auto& c : object.components()) targets.push_back(c.get());
  for (Component* c : targets) {
    const OperationInfo* op = c->type().findOperation(operation);
    if (!op) continue;
    OperationArgument fitted;
    if (!fitArgument(op->argument, argument, fitted)) {
      // A mismatch is only remembered here; it is logged if no other component took the call.
      argumentMismatch = true;
      continue;
    }
    // Components added by this call are not in targets, so they do not receive the operation this
    // time.
    op->invoke(*c, fitted);
    ++called;
  }
  if (called == 0) {
    std::string where = "object \"" + object.path() + "\"";
    reportOnce(log, where + "/" + std::string(operation),
               where + ": no component offers operation \"" + std::string(operation) + "\"" +
                   (argumentMismatch ? std::string(" taking ") + argumentKindName(kindOf(argument)) : ""));
  }
  return called;
}

}  // namespace sr

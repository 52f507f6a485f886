#pragma once
// Probe: a test component that writes every hook it receives into a journal, as
// "<object name>.<hook>", so lifecycle tests can compare the order with what they expect.
// It carries fields of the common kinds so scene-file tests can set and refer to them.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <string>
#include <vector>

namespace sr::test {

struct Journal {
  std::vector<std::string> lines;
  void add(const Object& o, const char* hook) { lines.push_back(o.name() + "." + hook); }
  void clear() { lines.clear(); }
  // The lines that end with `.hook`, in order.
  std::vector<std::string> only(const std::string& hook) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.size() > hook.size() && l.compare(l.size() - hook.size() - 1, std::string::npos, "." + hook) == 0)
        out.push_back(l);
    return out;
  }
};

inline Journal& journal() {
  static Journal j;
  return j;
}

class Probe : public Component {
 public:
  static constexpr const char* TypeName = "Probe";
  static void reflect(TypeBuilder<Probe>& t) {
    t.field("number", &Probe::number)
        .field("count", &Probe::count)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("targets", &Probe::targets)
        .field("prefab", &Probe::prefab)
        .operation("Ping", &Probe::ping)
        .operation("Add", &Probe::addCount);
  }

  float number = 0;
  int count = 0;
  bool flag = false;
  std::string label;
  Vec3 offset;
  Color tint;
  ObjectHandle target;
  ComponentHandle<Probe> peer;
  std::vector<ObjectHandle> targets;
  ObjectHandle prefab;

  int updates = 0;
  void ping() { journal().add(object(), "Ping"); }
  void addCount(int n) { count += n; }

  void onCreate() override { journal().add(object(), "create"); }
  void onEnable() override { journal().add(object(), "enable"); }
  void onStart() override { journal().add(object(), "start"); }
  void update() override {
    ++updates;
    journal().add(object(), "update");
  }
  void afterUpdate() override { journal().add(object(), "afterUpdate"); }
  void onDisable() override { journal().add(object(), "disable"); }
  void onDestroy() override { journal().add(object(), "destroy"); }
};

// A manager that must be created before Probes (negative priority).
class EarlyProbe : public Component {
 public:
  static constexpr const char* TypeName = "EarlyProbe";
  static constexpr int CreationPriority = -100;
  void onCreate() override { journal().add(object(), "early-create"); }
};

}  // namespace sr::test

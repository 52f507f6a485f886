#pragma once
// TriggerLog: a test component that writes every trigger hook it hears into the journal as
// "<object>.enter(<other object>)", ".exit(...)" or ".enter2D(...)", and can run an action
// from inside its enter hook (destroy itself, switch a collider off, ...).

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "tests/support/probe.h"

#include <functional>
#include <string>
#include <vector>

namespace sr::test {

class TriggerLog : public Component {
 public:
  static constexpr const char* TypeName = "TriggerLog";

  std::function<void(TriggerLog&, Collider&)> onEnter;

  void onTriggerEnter(Collider& other) override {
    write("enter", other.object());
    if (onEnter) onEnter(*this, other);
  }
  void onTriggerExit(Collider& other) override { write("exit", other.object()); }
  void onTriggerEnter2D(Collider2D& other) override { write("enter2D", other.object()); }

 private:
  void write(const char* hook, const Object& other) {
    journal().lines.push_back(object().name() + "." + hook + "(" + other.name() + ")");
  }
};

// The journal's lines since the last call, then clears it.
inline std::vector<std::string> takeLines() {
  std::vector<std::string> lines = journal().lines;
  journal().clear();
  return lines;
}

}  // namespace sr::test

#include "engine/ui/button.h"

#include "engine/runtime/engine.h"

namespace sr {

Object* Button::receiver() const {
  // A handle never set has no world; one whose object was destroyed has a world and no object.
  if (!target.world()) return &object();
  return target.get();
}

int Button::invoke() {
  Log& log = engine().log();
  if (operation.empty()) {
    log.infoOnce("button-unbound/" + object().path(), "ui: button \"" + object().path() + "\" has no operation");
    return 0;
  }
  Object* to = receiver();
  if (!to) {
    log.infoOnce("button-target/" + object().path(),
                 "ui: button \"" + object().path() + "\": its target object is gone; " + operation + " not called");
    return 0;
  }
  return sendOperation(*to, operation, argument, log);
}

}  // namespace sr

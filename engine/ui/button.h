#pragma once
// Button: a pointer target bound in the scene to an operation, with an optional argument,
// on a target object (its own object when none is set). A press calls the operation on
// every component of the target that offers it (sendOperation); an unknown name is logged
// once and play goes on. Its hit area is its object's UiRect.
//
// Presses come from the UI system: a pointer press in the input stage goes to the topmost
// visible button under it, and scripts press buttons by their binding (UiSystem::press).
//   {"type": "Button", "operation": "AttackButton", "argument": 2, "target": "Managers/Attack"}

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operation_argument.h"
#include "engine/core/type_registry.h"
#include "engine/ui/argument_field.h"

#include <string>

namespace sr {

class Button : public Component {
 public:
  static constexpr const char* TypeName = "Button";
  static void reflect(TypeBuilder<Button>& t) {
    t.field("operation", &Button::operation)
        .field("argument", &Button::argument)
        .field("target", &Button::target)
        .field("interactable", &Button::interactable);
  }

  std::string operation;
  OperationArgument argument;
  ObjectHandle target;  // none: this button's own object
  // Off: the button is drawn but takes no presses; the pointer finds the next one below.
  bool interactable = true;

  // The object that receives the operation; nullptr when a target was set and has since
  // been destroyed.
  Object* receiver() const;
  // Calls the bound operation now, without any visibility check (UiSystem::press makes
  // them). Returns how many components took it.
  int invoke();
};

}  // namespace sr

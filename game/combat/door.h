#pragma once
// Door: an ability door on the track. The character ("Player" tag) running through it gains
// its ability: appended to the registry (AbilityManger), it becomes the current ability that
// the next encounter asks for. At once every collider under the door's parent goes off, so of
// the doors placed side by side under one parent only the first one entered grants anything;
// the group stays visible. Agents and clones ("PlayerClone") take no doors.
//
// Each door shows its ability's title on a world-space label and a copy of its picture, both
// on the anchor doorUITransform, from the level's DoorManager, read before the first frame. A
// door whose ability the table does not list shows neither and logs one line naming it; it
// still grants its ability.
//
//   {"name": "FireDoor", "position": [-3, 0, 0], "components": [
//     {"type": "Door", "abilityType": "Fire", "doorUITransform": "Doors 1/FireDoor/Sign"},
//     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [2.6, 3, 0.6]}],
//    "children": [{"name": "Sign", "position": [0, 3.6, 0], "children": [
//      {"name": "Label", "components": [{"type": "WorldText", "fontSizeMeters": 0.6}]}]}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/ui/world_text.h"
#include "game/combat/ability_manger.h"

#include <vector>

namespace sr::game {

class Door : public Component {
 public:
  static constexpr const char* TypeName = "Door";
  static void reflect(TypeBuilder<Door>& t) {
    t.field("abilityType", &Door::abilityType).field("doorUITransform", &Door::doorUITransform);
  }

  AbilityManger::AbilityType abilityType = AbilityManger::AbilityType::Fire;
  ObjectHandle doorUITransform;  // the anchor of the label and the picture

  // The colliders the door closes when entered: all on its parent and below (its own, its
  // sibling doors', a frame's), collected before its first frame.
  const std::vector<ComponentHandle<Collider>>& colliders() const { return colliders_; }
  // The copy of the picture on the anchor, or empty.
  const ObjectHandle& image() const { return image_; }

  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(Collider& other) override;

 private:
  std::vector<ComponentHandle<Collider>> colliders_;
  ComponentHandle<WorldText> doorText_;
  ObjectHandle image_;
};

}  // namespace sr::game

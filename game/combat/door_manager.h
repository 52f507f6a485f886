#pragma once
// DoorManager: the level's look-up table of what each ability door shows: `types` lists the
// abilities the level's doors grant and `doorUIs`, parallel to it, the record each shows
// (position i belongs to the ability at position i). Each door reads it once, before its
// first frame.
//
// One per level scene, registered at creation when no live one is; reached with
// DoorManager::instance(engine).
//
//   {"type": "DoorManager", "types": ["Fire", "Rasengan"],
//    "doorUIs": [{"title": "Fire", "Image": {"template": "templates/doors/fire_image.json"}},
//                {"title": "Rasengan", "Image": ...}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/combat/ability_manger.h"
#include "game/combat/door_ui.h"

#include <vector>

namespace sr::game {

class DoorManager : public Component {
 public:
  static constexpr const char* TypeName = "DoorManager";
  static void reflect(TypeBuilder<DoorManager>& t) {
    t.field("types", &DoorManager::types).field("doorUIs", &DoorManager::doorUIs);
  }

  // The registered table of the loaded level, or nullptr.
  static DoorManager* instance(Engine& engine);

  std::vector<AbilityManger::AbilityType> types;
  std::vector<DoorUI> doorUIs;

  // The record at the first position of `type` in `types`; nullptr when the type is not
  // listed or the list of records is shorter (a scene fault the door reports).
  const DoorUI* getDoorUI(AbilityManger::AbilityType type) const;

  void onCreate() override;
};

}  // namespace sr::game

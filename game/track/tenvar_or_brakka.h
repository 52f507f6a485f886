#pragma once
// TenvarOrBrakka: shows the one of two alternative objects that belongs to the active
// character theme and hides the other. Before its first frame it reads the game manager's
// gameName: Tenvar shows tenvarObject and hides brakkaObject; any other value shows
// brakkaObject and hides tenvarObject. Nothing changes later in the level, whatever the
// objects' visibility in the scene was. Without a registered game manager (a model shown on
// its own, a tool) it takes the Tenvar side, as the game's other theme choices do.
//
// The combined character model (templates/player.json) carries one on every joint whose drawn
// parts differ between the themes, switching the joint's "Tenvar" and "Brakka" groups; a level
// may place its own around the track:
//   {"type": "TenvarOrBrakka", "tenvarObject": "Track/TenvarBanner", "brakkaObject": "Track/BrakkaBanner"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/game_name.h"

namespace sr::game {

class TenvarOrBrakka : public Component {
 public:
  static constexpr const char* TypeName = "TenvarOrBrakka";
  static void reflect(TypeBuilder<TenvarOrBrakka>& t) {
    t.field("tenvarObject", &TenvarOrBrakka::tenvarObject).field("brakkaObject", &TenvarOrBrakka::brakkaObject);
  }

  ObjectHandle tenvarObject;  // shown in the Tenvar theme; none: nothing to switch on that side
  ObjectHandle brakkaObject;  // shown in the Brakka theme; none: nothing to switch on that side

  // The theme this switch shows: the game manager's, or Tenvar without one.
  GameName activeTheme();

  void onStart() override;
};

}  // namespace sr::game

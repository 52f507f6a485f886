#pragma once
// WallButton: a floor button in front of a colour wall, of one fixed colour. Every time the
// character or a clone runs onto it, it sinks one more unit (in 0.2 s) and tells its wall its
// colour; the wall opens only for its own colour, once. A wrong button just sinks. Presses
// in quick succession add up: each sinks it one unit below where the last one was going.
//
// On an object below the wall's (its Wall is found at creation on the button's own object or
// its nearest parent), beside a trigger collider:
//   {"template": "templates/track/wall_button_blue.json", "position": [0, 0, -8]}
//   ... {"type": "WallButton", "buttonColor": "Blue"}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/tween/tween.h"
#include "game/track/wall.h"

namespace sr::game {

class WallButton : public Component {
 public:
  static constexpr const char* TypeName = "WallButton";
  static void reflect(TypeBuilder<WallButton>& t) { t.field("buttonColor", &WallButton::buttonColor); }

  // How far one press sinks the button, and how long that takes.
  static constexpr float PressDepth = 1;
  static constexpr float PressSeconds = 0.2f;

  WallColor buttonColor = WallColor::Yellow;  // scene
  ComponentHandle<Wall> parentWall;           // found at creation; none: the button only sinks

  void onCreate() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Tween sinking_;          // the sink of the last press
  float sinkTarget_ = 0;   // where it goes (local y)
};

}  // namespace sr::game

#pragma once
// Yoyo: slides its object back and forth through its parent's origin along `axis`. Every
// frame the local position becomes axis x MaxRange x sin(t x speed), t the game clock since
// the application started, so the scene position is replaced and every yo-yo of the same
// speed moves in step with the others. The period is 2 pi / speed seconds. The game's slow
// motion does not touch the game clock, so a yo-yo keeps its pace during an encounter.
//   {"type": "Yoyo", "speed": 2, "axis": [1, 0, 0]}   (put it on a child of the placed object)

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Yoyo : public Component {
 public:
  static constexpr const char* TypeName = "Yoyo";
  static void reflect(TypeBuilder<Yoyo>& t) {
    t.field("MaxRange", &Yoyo::MaxRange).field("speed", &Yoyo::speed).field("axis", &Yoyo::axis);
  }

  // The field keeps its scene spelling, so level files read as the designers write them.
  float MaxRange = 7;  // amplitude factor
  float speed = 0;     // radians per second
  Vec3 axis;           // direction and length of the slide per unit of range
  float range = 0;     // the current signed offset

  void update() override;
};

}  // namespace sr::game

#pragma once
// Circulator: moves its object `range` metres every frame in a horizontal direction that
// turns at `speed` radians per second of frame time, so it circles in the world's horizontal
// plane. The radius is about range / (speed x frame time): with the starting values about
// 0.6 m at 60 frames per second and 0.3 m at 30 (a device that draws fewer frames makes a
// smaller circle). The first step, with the direction angle near 0, points along world +Z.
// It moves the world position by steps, so it adds to whatever else moves the object.
//   {"type": "Circulator", "range": 0.1, "speed": 10}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Circulator : public Component {
 public:
  static constexpr const char* TypeName = "Circulator";
  static void reflect(TypeBuilder<Circulator>& t) {
    t.field("range", &Circulator::range).field("speed", &Circulator::speed);
  }

  float range = 0.1f;        // metres per frame
  float speed = 10;          // radians per second
  float timeCounter = 0;     // the direction angle, radians
  float x = 0, z = 0;        // sine and cosine of timeCounter

  void update() override;
};

}  // namespace sr::game

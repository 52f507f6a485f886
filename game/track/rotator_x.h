#pragma once
// RotatorX: spins its object about `axis` (in the object's own frame) at a speed drawn once
// at creation between minSpeed and maxSpeed (degrees per second, both ends included), in a
// direction drawn at even odds when randomizeDirection is on and always the positive way
// otherwise. Frame time drives it, and slow motion does not reach that, so a saw keeps its
// pace during an encounter.
//   {"type": "RotatorX", "minSpeed": 180, "maxSpeed": 360, "axis": [0, 0, 1],
//    "randomizeDirection": true}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <cstdint>

namespace sr::game {

class RotatorX : public Component {
 public:
  static constexpr const char* TypeName = "RotatorX";
  static void reflect(TypeBuilder<RotatorX>& t) {
    t.field("minSpeed", &RotatorX::minSpeed)
        .field("maxSpeed", &RotatorX::maxSpeed)
        .field("axis", &RotatorX::axis)
        .field("randomizeDirection", &RotatorX::randomizeDirection);
  }

  float minSpeed = 0;   // degrees per second
  float maxSpeed = 0;   // degrees per second
  Vec3 axis;            // the spin axis in the object's own frame
  bool randomizeDirection = false;
  float speed = 0;      // drawn at creation
  std::int32_t sing = 1;  // the spin direction, +1 or -1, set at creation

  void onCreate() override;
  void update() override;
};

}  // namespace sr::game

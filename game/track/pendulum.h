#pragma once
// Pendulum: swings its object about its parent. Every frame the local rotation becomes the
// Euler angles axis x angle degrees, angle = MaxAngleDeflection x sin(t x SpeedOfPendulum), t
// the game clock since the application started; the scene rotation is replaced. With axis
// (0, 0, 1) and the starting values it swings +-30 degrees about Z with a period of 2 pi s.
// Slow motion does not reach the game clock, so it keeps its pace during an encounter.
//   {"type": "Pendulum", "axis": [0, 0, 1], "MaxAngleDeflection": 45}  (pivot at the top)

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Pendulum : public Component {
 public:
  static constexpr const char* TypeName = "Pendulum";
  static void reflect(TypeBuilder<Pendulum>& t) {
    t.field("MaxAngleDeflection", &Pendulum::MaxAngleDeflection)
        .field("SpeedOfPendulum", &Pendulum::SpeedOfPendulum)
        .field("axis", &Pendulum::axis);
  }

  float MaxAngleDeflection = 30;  // the largest swing, degrees
  float SpeedOfPendulum = 1;      // radians per second
  Vec3 axis;                      // weights of the swing on the X, Y and Z Euler angles
  float angle = 0;                // the current swing, degrees

  void update() override;
};

}  // namespace sr::game

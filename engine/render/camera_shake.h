#pragma once
// CameraShake: shakes the picture of the camera on its object. shake(amplitude, seconds)
// starts a shake whose offset, across the camera's own right and up axes, starts at
// `amplitude` metres and dies away linearly to nothing over `seconds` of game time; a shake
// started while one runs keeps whichever is the stronger at each moment. The offset is the
// camera's (Camera::shakeOffset), not the object's: whatever places the camera each frame
// (a follow rig) is not disturbed, and the object stands where it was put once the shake ends.
//
// The wobble is a fixed mix of sines of the time since the shake began, so a replayed run
// shakes the same, and no random stream is drawn from.
//   {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraShake"}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace sr {

class CameraShake : public Component {
 public:
  static constexpr const char* TypeName = "CameraShake";
  static void reflect(TypeBuilder<CameraShake>& t) { t.operation("Shake", &CameraShake::shakeBriefly); }

  // A shake of `amplitudeMeters` dying away over `seconds` (game time), from now. A shake of
  // no amplitude or no length is ignored.
  void shake(float amplitudeMeters, float seconds);
  // The offset now, in the camera's axes (x right, y up, z 0).
  Vec3 localOffset() const;
  // The amplitude left now: 0 when no shake runs.
  float strength() const;

  void update() override;
  void onDisable() override;

 private:
  // For scene events: a shake of `amplitudeMeters` over a quarter of a second.
  void shakeBriefly(float amplitudeMeters) { shake(amplitudeMeters, 0.25f); }
  void apply();

  double startTime_ = 0;
  double endTime_ = 0;
  float amplitude_ = 0;
};

}  // namespace sr

#pragma once
// NavigationAgent: walks its object to a destination. Our track is flat and open, so an
// agent needs no path: it heads straight at its destination across the ground plane (world
// x and z; its height stays as it is) at `speed` metres per second of game time, and stops
// on the destination without overshooting it.
//
// It moves its object in its own per-frame hook (update), so the move is part of the
// per-frame stage, before routines, tweens, animation and physics see the frame; an agent
// that rides inside a moving parent is steered in world space all the same.
//
// Game code sets a destination, stops and resumes it, and switches it on and off with
// setEnabled (off: it does not move, and keeps its destination for when it is on again).
// Scene files: {"type": "NavigationAgent", "speed": 3.5, "stopped": false}
// Operations scenes may bind: "Stop", "Resume".

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr {

class NavigationAgent : public Component {
 public:
  static constexpr const char* TypeName = "NavigationAgent";
  static void reflect(TypeBuilder<NavigationAgent>& t) {
    t.field("speed", &NavigationAgent::speed)
        .field("stopped", &NavigationAgent::stopped_)
        .operation("Stop", &NavigationAgent::stop)
        .operation("Resume", &NavigationAgent::resume);
  }

  float speed = 3.5f;  // metres per second; 0 or less stands still

  // Heads for `worldPoint` from the next move on. Until the first call it has none and
  // stands still.
  void setDestination(Vec3 worldPoint);
  bool hasDestination() const { return hasDestination_; }
  Vec3 destination() const { return destination_; }
  // Forgets the destination; the agent stands still until it gets a new one.
  void clearDestination() { hasDestination_ = false; }

  // Stopped agents keep their destination and stand still; resume() goes on towards it.
  void stop() { stopped_ = true; }
  void resume() { stopped_ = false; }
  bool isStopped() const { return stopped_; }

  // Ground distance (x and z) to the destination; 0 without one.
  float remainingDistance() const;
  // Has a destination and stands on it (to a tenth of a millimetre: placing an object
  // inside a parent rounds).
  bool arrived() const { return hasDestination_ && remainingDistance() <= ArrivalMetres; }
  static constexpr float ArrivalMetres = 1e-4f;

  void update() override;

 private:
  Vec3 destination_;
  bool hasDestination_ = false;
  bool stopped_ = false;
};

}  // namespace sr

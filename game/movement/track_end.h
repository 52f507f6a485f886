#pragma once
// TrackEnd: where the run of a level without a final fight ends. Placed at the end of the
// track, it stops the container (the game manager's container-stopped flag, so the forward
// motion and the steering halt for good) in the first frame in which the container's z
// reaches its own, puts the container exactly on that z so every run ends at the same spot,
// and calls `operation` on `target` (the character's "IdleAnimation") so the character
// stands instead of running on the spot. Once a level has its final fight, the fight's
// trigger stops the container instead and the scene drops this.
//
//   {"name": "TrackEnd", "position": [0, 0, 400], "components": [
//     {"type": "TrackEnd", "target": "Container/Steering/Player", "operation": "IdleAnimation"}]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <string>

namespace sr::game {

class TrackEnd : public Component {
 public:
  static constexpr const char* TypeName = "TrackEnd";
  static void reflect(TypeBuilder<TrackEnd>& t) {
    t.field("target", &TrackEnd::target).field("operation", &TrackEnd::operation);
  }

  ObjectHandle target;    // told once the run has stopped; none: nobody
  std::string operation;  // the operation called on target's components; empty: none

  // The container has reached this end in this level.
  bool reached() const { return reached_; }

  void update() override;

 private:
  bool reached_ = false;
};

}  // namespace sr::game

#pragma once
// StartScoreBoard: the trigger where the score section of the track begins. The character
// ("Player") entering it glides to the centre line for good and every shadow-clone agent is
// removed; other tags are ignored.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class StartScoreBoard : public Component {
 public:
  static constexpr const char* TypeName = "StartScoreBoard";
  static void reflect(TypeBuilder<StartScoreBoard>&) {}

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sr::game

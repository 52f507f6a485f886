#pragma once
// Enemy: a member of an enemy group that the character meets on the track. This file holds
// its part in an encounter's slow motion: the time scaler slows every member of the current
// group through slowMotion(), which sets the playback speed of the enemy's animator. Its
// chase, its death and its sealing join it with the enemy groups.
//
//   {"name": "Enemy 1", "tag": "Enemy", "components": [{"type": "Enemy", "animator": "Enemy 1/Model"}]}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class Enemy : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";
  static void reflect(TypeBuilder<Enemy>& t) { t.field("animator", &Enemy::animator); }

  // The state machine whose speed follows slow motion; none: slow motion does nothing here.
  ComponentHandle<Animator> animator;

  // On: the animator plays at scaleAmount; off: at 1, whatever scaleAmount says.
  void slowMotion(bool enable, float scaleAmount) {
    if (Animator* a = animator.get()) a->setSpeed(enable ? scaleAmount : 1.0f);
  }
};

}  // namespace sr::game

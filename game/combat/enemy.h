#pragma once
// Enemy: a member of an enemy group that the character meets on the track. This file holds
// its part in an encounter's slow motion (the time scaler slows every member of the current
// group through slowMotion(), which sets the playback speed of the enemy's animator) and its
// death at the hands of an attacking character (kill(), called by the character on contact).
// Its chase and its sealing join it with the enemy groups.
//
// When created it takes the box collider and the physics body of its own object (either may
// be missing; then that step of the death is skipped).
//
//   {"name": "Enemy 1", "tag": "Enemy", "components": [{"type": "Enemy", "animator": "Enemy 1/Model"},
//     {"type": "BoxCollider", "isTrigger": true, ...}, {"type": "PhysicsBody", "kinematic": false}]}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_body.h"

namespace sr::game {

class Enemy : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";
  static void reflect(TypeBuilder<Enemy>& t) {
    t.field("animator", &Enemy::animator).field("forceAmount", &Enemy::forceAmount).operation("Kill", &Enemy::kill);
  }

  // Game time between the knock-back and the removal of the enemy's object.
  static constexpr float RemoveDelaySeconds = 0.5f;
  // The most the knock-back leans sideways, and its lift, per unit of forceAmount.
  static constexpr float KnockBackSideLimit = 0.1f;
  static constexpr float KnockBackLift = 0.1f;

  // The state machine whose speed follows slow motion; none: slow motion does nothing here.
  ComponentHandle<Animator> animator;
  float forceAmount = 10;  // strength of the knock-back impulse when killed, newton seconds

  // On: the animator plays at scaleAmount; off: at 1, whatever scaleAmount says.
  void slowMotion(bool enable, float scaleAmount) {
    if (Animator* a = animator.get()) a->setSpeed(enable ? scaleAmount : 1.0f);
  }

  // The attacking character touched it: its collider off (no second contact), knocked back
  // along its facing and up by forceAmount (the direction is logged as "(x, y, z)"), and its
  // object removed RemoveDelaySeconds of game time later.
  void kill();

  void onCreate() override;

 private:
  ComponentHandle<BoxCollider> collider_;
  ComponentHandle<PhysicsBody> body_;
};

}  // namespace sr::game

#pragma once
// Enemy: a member of an enemy group on the track. It stands still until its group is sent at
// the character (EnemiesParent::attackToPlayer), then runs straight at the character and turns
// to face it. It dies in one of four ways:
//   kill()        the attacking character touched it: knocked back as a dynamic body (it
//                 flies backwards and lands), removed 0.5 s of game time later;
//   an agent      a shadow-clone agent touched it: removed at once (ShadowCloneAgent);
//   makeSealed()  a sealing attack hit it: 0.5 s of real time later it turns to its sealed
//                 look, freezes in its pose and is removed 0.5 s of game time after that;
//   the death     the character died: the whole group goes (Player).
// Wherever it disappears it leaves a copy of the game manager's kill effect.
//
// Slow motion touches only its animation speed (slowMotion, called by the time scaler for
// every member of the current group); its running speed is never scaled.
//
// Frame: update() moves a running enemy towards the character's position of this frame.
//
//   {"name": "Enemy 1", "tag": "Enemy", "components": [
//     {"type": "Enemy", "animator": "Group/Enemy 1/Model", "body": "Group/Enemy 1/Model",
//      "sealedMaterial": ["materials/enemy/sealed.json"]},
//     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.8, 2, 0.8]},
//     {"type": "PhysicsBody"}]}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/render_field_codecs.h"

namespace sr::game {

class Enemy : public Component {
 public:
  static constexpr const char* TypeName = "Enemy";
  static void reflect(TypeBuilder<Enemy>& t);

  // Game time between a knock-back and the removal, and between the sealed look and the
  // removal; real time between a sealing hit and the sealed look.
  static constexpr float RemoveDelaySeconds = 0.5f;
  static constexpr float SealDelayRealSeconds = 0.5f;
  // The knock-back's sideways share and lift, as parts of forceAmount.
  static constexpr float SidewaysLimit = 0.1f;
  static constexpr float Lift = 0.1f;

  // ---- scene values
  float speed = 10;        // metres per second towards the character
  float forceAmount = 10;  // newton-seconds of the knock-back
  // The materials every renderer of `body` (on it and below) takes when sealed.
  MaterialList sealedMaterial;
  ObjectHandle body;                   // the visible model; its renderers turn to the sealed look
  ComponentHandle<Animator> animator;  // follows slow motion; switched off when sealed
  // An agent has claimed this enemy already (one agent for one enemy).
  bool apponentDetected = false;

  // ---- state others read
  // The enemy's own box collider and body, taken at creation (empty when it has none).
  ComponentHandle<BoxCollider> _collider;
  ComponentHandle<PhysicsBody> rBody;
  bool attackToPlayer = false;  // running at the character

  // On: the animator plays at scaleAmount; off: at 1, whatever scaleAmount says.
  void slowMotion(bool enable, float scaleAmount);
  // Knocked back by the attacking character: collider off, the chase over, an impulse of
  // forceAmount backwards along its facing (lifted, sideways at most 0.1 of it), logged as
  // its direction; removed 0.5 s later.
  void kill();
  // Starts the sealing routine (the sealing attack hit it).
  void makeSealed();

  // The knock-back direction for an enemy facing `forward`: the sideways part limited to
  // +-0.1, a downward 0.1, the forward part as it is. The impulse is its negative times
  // forceAmount.
  static Vec3 forceDirectionFor(Vec3 forward);

  void onCreate() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine sealRoutine();
  Vec3 forceDirection_;
};

}  // namespace sr::game

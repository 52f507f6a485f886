#pragma once
// PlayerClone: a copy of the character that runs beside it, turns with it and repeats its
// attack poses and effects. The shadow-clone agents carry one (beside their agent component)
// and ride under the container's agent parent; the character's operations reach every child
// of the agent parent through it. A clone has no behaviour of its own beyond copying the
// character's world rotation every frame, after all other per-frame work, so it faces the way
// the steering or the spin left the character in this very frame.
//
// Unlike the character's, the clone's sword and turnado poses have no spin of their own: a
// clone spins only because it copies the character's rotation.
//   {"type": "PlayerClone", "animator": ".", "sword": ".../HandR/Sword", "fireVFX": ...}

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/particles/particle_emitter.h"

namespace sr::game {

class PlayerClone : public Component {
 public:
  static constexpr const char* TypeName = "PlayerClone";
  static void reflect(TypeBuilder<PlayerClone>& t);

  // ---- scene values (all optional)
  ComponentHandle<Animator> animator;  // same parameters as the character's
  ComponentHandle<ParticleEmitter> fireVFX;
  ComponentHandle<ParticleEmitter> rasenganVFX;
  ComponentHandle<ParticleEmitter> turnadoVFX;
  ComponentHandle<ParticleEmitter> swordLightningVFX;
  ComponentHandle<ParticleEmitter> swordRotateVFX;
  ObjectHandle sword;

  // ---- the clone's part of the character's abilities
  void swordRotateAttack();   // sword shown, swordRotateVFX played, sword pose
  void swordAttack1Attack();  // sword shown, swordLightningVFX played, torch run
  void turnadoAttack();       // turnado pose, turnadoVFX played
  // The attack is over: every effect stops emitting, the sword is hidden, plain running.
  void attackFinished();

  // ---- animation states (see AnimationStates)
  void runAnimation();  // also hides the sword
  void runWithMagicAnimation();
  void runWithTorchAnimation();
  void idleAnimation();
  void swordPosAnimation();  // also shows the sword
  void turnadoAnimation();
  void fireAttackAnimation();
  void sealedAttackAnimation();
  void shadowCloneAnimation();
  // Nothing while the attack manager is attacking; else "Hit1" or "Hit2" at even odds.
  void hitAnimation();
  // The animation speed: `scaleAmount` when enabled, 1 otherwise.
  void slowMotion(bool enable, float scaleAmount);

  void afterUpdate() override;

 private:
  void showSword(bool shown);
};

}  // namespace sr::game

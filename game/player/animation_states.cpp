/*
 * Turns a pose or attack request into parameter writes on an Animator. A pose switches Run off and
 * its own boolean on, and run() is what clears the pose booleans again; attacks and hits set
 * triggers instead.
 */
#include "game/player/animation_states.h"

#include "engine/random/random.h"

namespace sr::game::AnimationStates {

namespace {
void runningPose(Animator* animator, const char* pose) {
  if (!animator) return;
  // Going straight from one pose to another leaves both booleans true: idle() after swordPos()
  // keeps SwordPos on beside Idle until run().
  animator->setBool(Run, false);
  animator->setBool(pose, true);
}
void trigger(Animator* animator, const char* name) {
  if (animator) animator->setTrigger(name);
}
}  // namespace

void run(Animator* animator) {
  if (!animator) return;
  animator->setBool(Run, true);
  // IdleFight is not in this list, so a return to running leaves it as it was.
  for (const char* pose : {Idle, RunWithMagic, RunWithTorch, SwordPos, Turnado}) animator->setBool(pose, false);
}

void runWithMagic(Animator* animator) { runningPose(animator, RunWithMagic); }
void runWithTorch(Animator* animator) { runningPose(animator, RunWithTorch); }
void idle(Animator* animator) { runningPose(animator, Idle); }
void swordPos(Animator* animator) { runningPose(animator, SwordPos); }
void turnado(Animator* animator) { runningPose(animator, Turnado); }

void fireAttack(Animator* animator) { trigger(animator, FireAttack); }
void sealedAttack(Animator* animator) { trigger(animator, SealedAttack); }
void shadowClone(Animator* animator) { trigger(animator, ShadowCloneAttack); }

void hit(Animator* animator, Random& random) {
  // Drawn even without an animator, so the random sequence does not depend on the scene.
  const int draw = random.range(0, 10);
  trigger(animator, draw > 4 ? Hit2 : Hit1);
}

}  // namespace sr::game::AnimationStates

#pragma once
// The animation states the character and its clones share: the names of their state
// machines' parameters, and the pose changes that both make. Each change sets only the
// parameters it names; the other booleans keep their values (normally false since the last
// return to running). Every function takes the animator as an optional reference: without one
// it does nothing.

#include "engine/animation/animator.h"

namespace sr {
class Random;
}

namespace sr::game::AnimationStates {

// Booleans: the running poses.
inline constexpr const char* Run = "Run";
inline constexpr const char* Idle = "Idle";
inline constexpr const char* RunWithMagic = "RunWithMagic";
inline constexpr const char* RunWithTorch = "RunWithTorch";
inline constexpr const char* SwordPos = "SwordPos";
inline constexpr const char* Turnado = "Turnado";
// Boolean of the final fight.
inline constexpr const char* IdleFight = "IdleFight";
// Triggers.
inline constexpr const char* FireAttack = "FireAttack";
inline constexpr const char* SealedAttack = "SealedAttack";
inline constexpr const char* ShadowCloneAttack = "ShadowCloneAttack";
inline constexpr const char* Hit1 = "Hit1";
inline constexpr const char* Hit2 = "Hit2";
inline constexpr const char* Die = "Die";
inline constexpr const char* PunchRight = "PunchRight";
inline constexpr const char* PunchLeft = "PunchLeft";
inline constexpr const char* MmaKick = "MmaKick";

// "Run" on; "Idle", "RunWithMagic", "RunWithTorch", "SwordPos" and "Turnado" off.
void run(Animator* animator);
// "Run" off and the named pose on.
void runWithMagic(Animator* animator);
void runWithTorch(Animator* animator);
void idle(Animator* animator);
void swordPos(Animator* animator);
void turnado(Animator* animator);
// The triggers of the attack poses.
void fireAttack(Animator* animator);
void sealedAttack(Animator* animator);
void shadowClone(Animator* animator);
// A hit reaction: a draw of 0..9 from `random`; 5..9 sets "Hit2", 0..4 "Hit1" (even odds).
// The caller skips it while the attack manager is attacking.
void hit(Animator* animator, Random& random);

}  // namespace sr::game::AnimationStates

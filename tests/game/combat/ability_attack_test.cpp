// Each ability as the attack manager fires it: the character's effect (shown or played), its
// pose and spin, the clones' part, and the clip it plays. One table row per ability.
#include "tests/game/combat/combat_fixture.h"

namespace sr::test {
namespace {

using A = game::AbilityManger::AbilityType;

// What one ability must do to the character, to the clones and to the sound; the test reads its
// expectations from here and has no branch per ability.
struct AbilityCase {
  const char* name;
  A ability;
  const char* effect;       // the character's effect child that starts
  const char* pose;         // the boolean the character's state machine takes
  bool spins;
  bool swordShown;
  const char* cloneEffect;  // the clones' effect field that plays; null: clones untouched
  // Null together with cloneEffect, and read only when cloneEffect is set.
  const char* clonePose;
  // The clip's file name without folder and extension, as the audio recorder counts it.
  const char* clip;
};

// Begins with a comma because it is spliced in after other objects of the scene's list. The sound
// source is a child that the manager names by its path.
const std::string AudioObject = R"(, {"name": "Audio", "components": [
    {"type": "AudioManager", "lowAudioSource": "Audio/Effects", "attack": "sounds/attack.json",
     "beforekick": "sounds/before_kick.json", "click": "sounds/click.json", "gate": "sounds/gate.json"}],
    "children": [{"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]})";

class AbilityAttack : public CombatTest, public ::testing::WithParamInterface<AbilityCase> {
 protected:
  // The clips are written before the level is loaded, since the scene's AudioManager refers to
  // these files. All four hold the same short tone, so a test tells them apart by name alone. The
  // two clones match the loop from 1 to 2 in the test.
  void SetUp() override {
    for (const char* clip : {"attack", "before_kick", "click", "gate"})
      assets.write(std::string("sounds/") + clip + ".json",
                   R"({"layers": [{"wave": "sine", "pitch": 440, "durationSeconds": 0.05}]})");
    loadCombatLevel({.runnerSpeed = 0, .clones = 2, .extraObjects = AudioObject});
  }
  game::PlayerClone* clone(int n) { return probe<game::PlayerClone>("Container/Agents/Clone " + std::to_string(n)); }
};

// Turns a field name from the table into the clone's emitter. A name that matches none of the
// first four gives swordRotateVFX, so a new effect field needs its own line here.
ParticleEmitter* cloneEffect(game::PlayerClone& c, const std::string& field) {
  if (field == "fireVFX") return c.fireVFX.get();
  if (field == "rasenganVFX") return c.rasenganVFX.get();
  if (field == "turnadoVFX") return c.turnadoVFX.get();
  if (field == "swordLightningVFX") return c.swordLightningVFX.get();
  return c.swordRotateVFX.get();
}

// Fires the ability directly, with no gained ability or drawn sign involved, checks character,
// enemy, clones and sound after one frame, then ends the attack and checks that the character is
// back to running.
TEST_P(AbilityAttack, ShowsItsEffectPoseAndSoundAndHandsItOnToTheClones) {
  const AbilityCase& c = GetParam();
  attack()->enemiesParent = find(GroupPath);
  attack()->attack(c.ability);
  frames(1);
  ParticleEmitter* own = effect(c.effect);
  // Both conditions are needed: an emitter under an inactive object is not seen, and a shown
  // object may have an emitter that is not running.
  EXPECT_TRUE(own->object().activeInHierarchy() && own->isEmitting()) << c.effect;
  EXPECT_TRUE(playerAnimator()->getBool(c.pose)) << c.pose;
  // The pose replaces the running boolean and is not set beside it.
  EXPECT_FALSE(playerAnimator()->getBool("Run"));
  EXPECT_EQ(player()->rotateAnimation, c.spins);
  EXPECT_EQ(shown(ModelSword), c.swordShown);
  EXPECT_TRUE(player()->isAttacking);
  EXPECT_TRUE(enemy(1)->attackToPlayer);
  for (int n = 1; n <= 2; ++n) {
    game::PlayerClone& k = *clone(n);
    if (c.cloneEffect) {
      EXPECT_TRUE(cloneEffect(k, c.cloneEffect)->isEmitting()) << c.cloneEffect;
      EXPECT_TRUE(cloneAnimator(n)->getBool(c.clonePose)) << c.clonePose;
    } else {
      // Untouched: no pose of its own, no effect.
      EXPECT_FALSE(cloneAnimator(n)->getBool("RunWithMagic"));
      // Checks every effect field that cloneEffect() knows, so an ability that leaves the clones
      // alone cannot start a different effect on them unnoticed.
      for (const char* field : {"fireVFX", "rasenganVFX", "turnadoVFX", "swordLightningVFX", "swordRotateVFX"})
        EXPECT_FALSE(cloneEffect(k, field)->isEmitting()) << field;
    }
  }
  // Exactly one in all, although the character and, in most rows, two clones take part: the clones
  // must not play the clip again.
  EXPECT_EQ(engine->audio().recorder().countOf(c.clip), 1) << c.clip;
  // Leaving the group's volume ends it all: effects off, sword hidden, spin off, running.
  player()->attackFinished();
  // One frame passes before the checks, as after the start of the attack. The emitter is the one
  // found before, so the effect that was started is the one seen to stop.
  frames(1);
  EXPECT_FALSE(own->isEmitting());
  EXPECT_FALSE(player()->rotateAnimation);
  EXPECT_FALSE(shown(ModelSword));
  EXPECT_TRUE(playerAnimator()->getBool("Run"));
  EXPECT_FALSE(player()->isAttacking);
}

void PrintTo(const AbilityCase& c, std::ostream* os) { *os << c.name; }
// The two spinning abilities, SwordRotate and Turnado, play "attack" and the others "before_kick".
// RasenganShuriken is the row that leaves the clones untouched.
INSTANTIATE_TEST_SUITE_P(
    EachAbility, AbilityAttack,
    ::testing::Values(
        AbilityCase{"Fire", A::Fire, "Fire", "RunWithTorch", false, false, "fireVFX", "RunWithTorch", "before_kick"},
        AbilityCase{"SwordRotate", A::SwordRotate, "SwordRotate", "SwordPos", true, true, "swordRotateVFX", "SwordPos",
                    "attack"},
        AbilityCase{"RasenganShuriken", A::RasenganShuriken, "Shuriken", "RunWithMagic", false, false, nullptr, nullptr,
                    "before_kick"},
        AbilityCase{"Turnado", A::Turnado, "Turnado", "Turnado", true, false, "turnadoVFX", "Turnado", "attack"},
        AbilityCase{"Rasengan", A::Rasengan, "Rasengan", "RunWithTorch", false, false, "rasenganVFX", "RunWithTorch",
                    "before_kick"},
        AbilityCase{"SwordAttack1", A::SwordAttack1, "SwordAttack1", "RunWithTorch", false, true, "swordLightningVFX",
                    "RunWithTorch", "before_kick"}),
    [](const auto& c) { return std::string(c.param.name); });

class SpinningAttack : public CombatTest {};

// The first frame starts the spin and is left out: the angle is read after it, and the turn is
// measured over the next three frames.
TEST_F(SpinningAttack, TurnsTheCharacterAtAThousandDegreesASecondAndTheClonesWithIt) {
  loadCombatLevel({.runnerSpeed = 0, .clones = 1});
  attack()->enemiesParent = find(GroupPath);
  attack()->attack(A::Turnado);
  frames(1);
  const float before = find(PlayerPath)->eulerAngles().y;
  frames(3);
  const float turned = deltaAngle(before, find(PlayerPath)->eulerAngles().y);
  // deltaAngle gives the shorter way round, so the expected turn is folded to at most 180 degrees.
  // At 60 frames a second it is 1000 × 3 / 60 = 50 degrees; a turn of 200 would be expected as
  // 160. The absolute value leaves the direction open.
  EXPECT_NEAR(std::abs(turned), std::fmod(1000 * 3 * runner->frameSeconds(), 360.0f) > 180
                                    ? 360 - std::fmod(1000 * 3 * runner->frameSeconds(), 360.0f)
                                    : std::fmod(1000 * 3 * runner->frameSeconds(), 360.0f),
              0.05);
  // Compared as an angle difference, so headings just either side of 0 and 360 degrees count as
  // equal.
  EXPECT_NEAR(deltaAngle(find("Container/Agents/Clone 1")->eulerAngles().y, find(PlayerPath)->eulerAngles().y), 0, 1e-3);
}

}  // namespace
}  // namespace sr::test

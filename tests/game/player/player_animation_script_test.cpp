// The character model's clip events reach their receivers: the casting clips stop the
// container, end the slow motion and start the container again; each punch shows the fight
// effect at its hand, plays the punch clip, flips the hand and lands on the final enemy; the
// kick finishes the final enemy and turns to idle. Also the animation-state operations, each
// setting only the parameters it names, and the hit reaction's draw.
#include "game/player/animation_states.h"
#include "game/player/player_animation_script.h"
#include "tests/game/player/player_fixture.h"

#include <functional>
#include <map>

namespace sr::test {
namespace {

// The boot scene's audio manager, here beside the level, with the punch clip.
const std::string AudioObject = R"(, {"name": "Audio", "components": [
    {"type": "AudioManager", "musicAudioSource": "Audio/Music", "lowAudioSource": "Audio/Effects",
     "punch": "sounds/punch.json"}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "group": "Music"}]},
                {"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]})";

class PlayerEvents : public PlayerTest {
 protected:
  void SetUp() override {
    loadLevel(AudioObject);
    engine->log().setTracing(true);
    manager()->onStartGamePanelClicked();
    frames(2);
  }
  // Runs frames until `done` holds, at most `seconds` of game time; false if it never did.
  bool runUntil(const std::function<bool()>& done, double seconds = 5) {
    const double until = engine->clock().gameTime() + seconds;
    while (!done()) {
      if (engine->clock().gameTime() > until) return false;
      frames(1);
    }
    return true;
  }
  // The final fight's stance, from which the punches and the kick are thrown.
  void takeFightStance() {
    manager()->setMainContainerStopped(true);
    playerAnimator()->setBool("IdleFight", true);
    ASSERT_TRUE(runUntil([&] { return playerAnimator()->currentState() == "IdleFight"; }));
  }
  int traced(const std::string& fragment) {
    int n = 0;
    for (const std::string& line : engine->log().captured())
      if (line.find(fragment) != std::string::npos) ++n;
    return n;
  }
  std::vector<Object*> fightEffects() {
    std::vector<Object*> out;
    for (Object* root : engine->world().roots())
      if (root->name() == "FightHit") out.push_back(root);
    return out;
  }
};

TEST_F(PlayerEvents, ACastStopsTheContainerEndsTheSlowMotionAndStartsTheContainerAgain) {
  enterEncounter();
  ASSERT_EQ(playerAnimator()->speed(), 0.25f);
  playerAnimator()->setTrigger("FireAttack");
  ASSERT_TRUE(runUntil([&] { return manager()->mainContainerStopped(); })) << "Stop never came";
  EXPECT_EQ(playerAnimator()->currentState(), "FireAttack");
  EXPECT_EQ(autoMove()->speed, 5.0f);  // still slowed

  ASSERT_TRUE(runUntil([&] { return playerAnimator()->speed() == 1.0f; })) << "ResetTimeScale never came";
  EXPECT_EQ(autoMove()->speed, 20.0f);
  EXPECT_EQ(cloneAnimator(1)->speed(), 1.0f);
  EXPECT_TRUE(manager()->mainContainerStopped());  // Move comes later in the clip

  ASSERT_TRUE(runUntil([&] { return !manager()->mainContainerStopped(); })) << "Move never came";
  EXPECT_EQ(playerAnimator()->currentState(), "FireAttack");
}

TEST_F(PlayerEvents, PunchesAlternateHandsAndEachShowsItsEffectPlaysItsClipAndLands) {
  takeFightStance();
  ASSERT_TRUE(player()->rightHand);  // the first punch is a right one
  engine->audio().recorder().clear();

  struct Punch {
    const char* trigger;
    const char* hand;
    bool nextRight;
  };
  const Punch punches[] = {{"PunchRight", ModelHandR, false}, {"PunchLeft", ModelHandL, true},
                           {"PunchRight", ModelHandR, false}};
  int landed = 0;
  for (const Punch& punch : punches) {
    SCOPED_TRACE(punch.trigger);
    playerAnimator()->setTrigger(punch.trigger);
    ASSERT_TRUE(runUntil([&] { return traced("AttackToFinalEnemy") > landed; })) << "the punch never landed";
    ++landed;
    EXPECT_EQ(player()->rightHand, punch.nextRight);
    EXPECT_EQ(engine->audio().recorder().countOf("punch"), landed);
    const std::vector<Object*> effects = fightEffects();
    ASSERT_EQ(effects.size(), 1u);  // the previous one has finished and removed itself
    // Where the hand was at the event; the pose of this frame has moved it on a little since.
    const Vec3 at = effects[0]->position();
    const char* otherHand = punch.hand == ModelHandR ? ModelHandL : ModelHandR;
    EXPECT_LT(distance(at, find(punch.hand)->position()), 0.25f);
    EXPECT_LT(distance(at, find(punch.hand)->position()), distance(at, find(otherHand)->position()));
    EXPECT_NEAR(std::abs(dot(effects[0]->rotation(), Quat::identity())), 1.0f, 1e-6f);
    // Wait for this punch's effect to end before the next.
    ASSERT_TRUE(runUntil([&] { return fightEffects().empty(); }));
  }
}

TEST_F(PlayerEvents, TheKickFinishesTheFinalEnemyThenTurnsToIdle) {
  takeFightStance();
  playerAnimator()->setTrigger("MmaKick");
  ASSERT_TRUE(runUntil([&] { return traced("FinishHim") == 1; })) << "the kick never landed";
  EXPECT_FALSE(playerAnimator()->getBool("Idle"));
  ASSERT_TRUE(runUntil([&] { return playerAnimator()->getBool("Idle"); })) << "Idle never came";
  EXPECT_FALSE(playerAnimator()->getBool("Run"));
  EXPECT_EQ(traced("FinishHim"), 1);
}

TEST_F(PlayerEvents, EventsOutsideALevelDoNothingAndSayWhatIsMissingOnce) {
  assets.write("scenes/bare.json", R"({"objects": [{"name": "Model", "components": [{"type": "PlayerAnimationScript"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/bare.json")) << lastLog();
  frames(1);
  engine->log().clearCaptured();
  Object& model = *find("Model");
  for (int i = 0; i < 2; ++i)
    for (const char* event : {"Move", "Stop", "Idle", "ResetTimeScale", "PunchLeft", "PunchRight", "FinalEnemyKick"})
      EXPECT_EQ(sendOperation(model, event, {}, engine->log()), 1) << event;
  EXPECT_EQ(traced("event Move: no GameManager is running"), 1);
  EXPECT_EQ(traced("event Stop: no GameManager"), 1);
  EXPECT_EQ(traced("event Idle: no Player"), 1);
  EXPECT_EQ(traced("event ResetTimeScale: no TimeScaler"), 1);
  EXPECT_EQ(traced("event PunchLeft: no Player"), 1);
  EXPECT_EQ(traced("event PunchRight: no Player"), 1);
  EXPECT_EQ(traced("event FinalEnemyKick: no Player"), 1);
}

// ---- animation-state operations

const char* const RunningBools[] = {"Run", "Idle", "RunWithMagic", "RunWithTorch", "SwordPos", "Turnado"};

struct StateOperation {
  const char* operation;
  std::vector<const char*> on;  // the running booleans on afterwards (from plain running)
  bool spin;
  bool sword;
  const char* trigger;  // the trigger it sets, or nullptr
};

class AnimationStateOperations : public PlayerTest, public ::testing::WithParamInterface<StateOperation> {};

TEST_P(AnimationStateOperations, EachSetsOnlyWhatItNames) {
  loadLevel();
  const StateOperation& op = GetParam();
  // Another pose is on already, to show it is left alone (only RunAnimation clears it).
  player()->runAnimation();
  playerAnimator()->setBool("RunWithMagic", true);
  ASSERT_TRUE(invokeOperation(*player(), op.operation, {}, engine->log()));
  const bool isRun = std::string(op.operation) == "RunAnimation";
  for (const char* b : RunningBools) {
    bool expected = std::find_if(op.on.begin(), op.on.end(), [&](const char* n) { return std::string(n) == b; }) !=
                    op.on.end();
    if (std::string(b) == "RunWithMagic" && !isRun) expected = true;
    EXPECT_EQ(playerAnimator()->getBool(b), expected) << b;
  }
  EXPECT_EQ(player()->rotateAnimation, op.spin);
  EXPECT_EQ(shown(ModelSword), op.sword);
  for (const char* t : {"FireAttack", "SealedAttack", "ShadowCloneAttack", "Hit1", "Hit2", "Die"})
    EXPECT_EQ(playerAnimator()->isTriggerSet(t), op.trigger && std::string(op.trigger) == t) << t;
}

void PrintTo(const StateOperation& c, std::ostream* os) { *os << c.operation; }
INSTANTIATE_TEST_SUITE_P(
    Player, AnimationStateOperations,
    ::testing::Values(StateOperation{"RunAnimation", {"Run"}, false, false, nullptr},
                      StateOperation{"RunWithMagicAnimation", {"RunWithMagic"}, false, false, nullptr},
                      StateOperation{"RunWithTorchAnimation", {"RunWithTorch"}, false, false, nullptr},
                      StateOperation{"IdleAnimation", {"Idle"}, false, false, nullptr},
                      StateOperation{"SwordPosAnimation", {"SwordPos"}, true, true, nullptr},
                      StateOperation{"TurnadoAnimation", {"Turnado"}, true, false, nullptr},
                      StateOperation{"FireAttackAnimation", {"Run"}, false, false, "FireAttack"},
                      StateOperation{"SealedAttackAnimation", {"Run"}, false, false, "SealedAttack"},
                      StateOperation{"ShadowCloneAnimation", {"Run"}, false, false, "ShadowCloneAttack"}),
    [](const ::testing::TestParamInfo<StateOperation>& p) { return std::string(p.param.operation); });

TEST_F(PlayerTest, HitAnimationDrawsZeroToNineAndPicksHit2FromFive) {
  loadLevel();
  Animator& animator = *playerAnimator();
  std::map<int, int> seen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Random drawn(seed), same(seed);
    const int draw = same.range(0, 10);
    animator.resetTrigger("Hit1");
    animator.resetTrigger("Hit2");
    game::AnimationStates::hit(&animator, drawn);
    EXPECT_EQ(animator.isTriggerSet("Hit2"), draw > 4) << "draw " << draw;
    EXPECT_EQ(animator.isTriggerSet("Hit1"), draw <= 4) << "draw " << draw;
    ++seen[draw];
  }
  EXPECT_EQ(seen.size(), 10u);  // every draw from 0 to 9 was met

  // Through the player: exactly one of the two each time, and none while attacking.
  for (int i = 0; i < 20; ++i) {
    animator.resetTrigger("Hit1");
    animator.resetTrigger("Hit2");
    player()->hitAnimation();
    EXPECT_NE(animator.isTriggerSet("Hit1"), animator.isTriggerSet("Hit2"));
  }
  animator.resetTrigger("Hit1");
  animator.resetTrigger("Hit2");
  attack()->isAttacking = true;
  player()->hitAnimation();
  EXPECT_FALSE(animator.isTriggerSet("Hit1"));
  EXPECT_FALSE(animator.isTriggerSet("Hit2"));
}

}  // namespace
}  // namespace sr::test

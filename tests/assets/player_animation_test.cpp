// The player character's state machine: it holds every parameter the game's operations set,
// with the kind they set it as; the booleans and triggers lead to the states the game means;
// every state's clip poses the body (and keeps it above the ground); the looping clips join
// up; and each clip event reaches the model's components once per play, at its time.
#include "tests/assets/player_model_fixture.h"

#include <cmath>
#include <iterator>

namespace sr::test {
namespace {

TEST_F(PlayerModelTest, ControllerHoldsEveryParameterWithItsKind) {
  const AnimationController& c = controller();
  struct Expected {
    const char* name;
    ParameterKind kind;
  };
  const Expected parameters[] = {
      {"Run", ParameterKind::Bool},         {"Idle", ParameterKind::Bool},
      {"RunWithMagic", ParameterKind::Bool}, {"RunWithTorch", ParameterKind::Bool},
      {"SwordPos", ParameterKind::Bool},    {"Turnado", ParameterKind::Bool},
      {"IdleFight", ParameterKind::Bool},   {"FireAttack", ParameterKind::Trigger},
      {"SealedAttack", ParameterKind::Trigger}, {"ShadowCloneAttack", ParameterKind::Trigger},
      {"Hit1", ParameterKind::Trigger},     {"Hit2", ParameterKind::Trigger},
      {"Die", ParameterKind::Trigger},      {"PunchRight", ParameterKind::Trigger},
      {"PunchLeft", ParameterKind::Trigger}, {"MmaKick", ParameterKind::Trigger},
  };
  ASSERT_EQ(c.parameters.size(), std::size(parameters));
  for (const Expected& p : parameters) {
    const int i = c.findParameter(p.name);
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(c.parameters[static_cast<std::size_t>(i)].kind, p.kind) << p.name;
    EXPECT_FALSE(c.parameters[static_cast<std::size_t>(i)].defaultValue) << p.name;
  }
  ASSERT_EQ(c.states.size(), std::size(PlayerStates));
  for (const char* s : PlayerStates) EXPECT_GE(c.findState(s), 0) << s;
  EXPECT_EQ(c.states[static_cast<std::size_t>(c.defaultState)].name, "Idle");
}

// A joint that one clip poses and the next leaves alone would keep the old pose, so every clip
// keys every joint's rotation and the pelvis position; a looping clip ends where it starts.
TEST_F(PlayerModelTest, EveryClipKeysEveryJointAndLoopsJoinUp) {
  const AnimationController& c = controller();
  const std::uint32_t pelvis = static_cast<std::uint32_t>(
      std::find(c.channels.begin(), c.channels.end(), "Pelvis") - c.channels.begin());
  for (const AnimationState& s : c.states) {
    std::vector<int> rotations(c.channels.size(), 0);
    int pelvisPositions = 0;
    for (std::uint32_t i = 0; i < s.clip.curveCount; ++i) {
      const PoseCurve& curve = c.curves[s.clip.firstCurve + i];
      if (curve.property == PoseProperty::Rotation) ++rotations[curve.channel];
      if (curve.property == PoseProperty::Position) {
        EXPECT_EQ(curve.channel, pelvis) << s.name;
        ++pelvisPositions;
      }
      EXPECT_NE(curve.property, PoseProperty::Scale) << s.name;
      if (s.clip.loop) {
        const Vec3 start = sampleCurve(c, curve, 0), end = sampleCurve(c, curve, s.clip.lengthSeconds);
        EXPECT_LT(distance(start, end), 1e-3f) << s.name << " " << c.channels[curve.channel];
      }
    }
    for (std::size_t ch = 0; ch < c.channels.size(); ++ch) EXPECT_EQ(rotations[ch], 1) << s.name << " " << c.channels[ch];
    EXPECT_EQ(pelvisPositions, 1) << s.name;
  }
}

// Each step list is what the game's operations do; the state is where the machine must be.
struct Reaching {
  const char* name;
  std::vector<AnimationStep> steps;
  const char* state;
};

class PlayerStateMachine : public PlayerModelTest, public ::testing::WithParamInterface<Reaching> {};

TEST_P(PlayerStateMachine, ParametersReachTheirStates) {
  place();
  run(GetParam().steps);
  frames(1);
  EXPECT_EQ(animator->currentState(), GetParam().state);
}

const std::vector<AnimationStep> Running{setBool("Run", true), wait(0.3)};
const std::vector<AnimationStep> Fighting{setBool("Run", true), wait(0.3), setBool("IdleFight", true), wait(0.5)};
std::vector<AnimationStep> operator+(std::vector<AnimationStep> a, const std::vector<AnimationStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// RunAnimation: Run on, every other state boolean off (IdleFight is not among them).
const std::vector<AnimationStep> RunAnimation{setBool("Run", true), setBool("Idle", false),
                                             setBool("RunWithMagic", false), setBool("RunWithTorch", false),
                                             setBool("SwordPos", false), setBool("Turnado", false)};

void PrintTo(const Reaching& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(
    Parameters, PlayerStateMachine,
    ::testing::Values(
        Reaching{"WaitsInIdleBeforeTheFirstTap", {wait(1)}, "Idle"},
        Reaching{"RunsAtTheStart", RunAnimation, "Run"},
        Reaching{"RunWithMagic", Running + std::vector{setBool("Run", false), setBool("RunWithMagic", true)}, "RunWithMagic"},
        Reaching{"RunWithTorch", Running + std::vector{setBool("Run", false), setBool("RunWithTorch", true)}, "RunWithTorch"},
        Reaching{"SwordPos", Running + std::vector{setBool("Run", false), setBool("SwordPos", true)}, "SwordPos"},
        Reaching{"Turnado", Running + std::vector{setBool("Run", false), setBool("Turnado", true)}, "Turnado"},
        Reaching{"BackToRunAfterAnAttack",
                 Running + std::vector{setBool("Run", false), setBool("SwordPos", true), wait(0.5)} + RunAnimation, "Run"},
        Reaching{"IdleAnimationStopsTheRun", Running + std::vector{setBool("Run", false), setBool("Idle", true)}, "Idle"},
        Reaching{"NoStateBooleanMeansIdle", Running + std::vector{setBool("Run", false)}, "Idle"},
        // IdleFightAnimation leaves Run on: the fight must win over it.
        Reaching{"FightStanceOverRunning", Running + std::vector{setBool("IdleFight", true)}, "IdleFight"},
        Reaching{"PunchRight", Fighting + std::vector{trigger("PunchRight")}, "PunchRight"},
        Reaching{"PunchLeft", Fighting + std::vector{trigger("PunchLeft")}, "PunchLeft"},
        Reaching{"BackToGuardAfterAPunch", Fighting + std::vector{trigger("PunchRight"), wait(0.6)}, "IdleFight"},
        Reaching{"NextPunchAfterTheImpact", Fighting + std::vector{trigger("PunchRight"), wait(0.3), trigger("PunchLeft")},
                 "PunchLeft"},
        Reaching{"NextPunchWaitsForTheImpact",
                 Fighting + std::vector{trigger("PunchRight"), wait(0.05), trigger("PunchLeft")}, "PunchRight"},
        Reaching{"KickFromTheGuard", Fighting + std::vector{trigger("MmaKick")}, "MmaKick"},
        // The fifth landed punch sets the kick from the punch's own event.
        Reaching{"KickRightAfterALandedPunch", Fighting + std::vector{trigger("PunchRight"), wait(0.22), trigger("MmaKick")},
                 "MmaKick"},
        Reaching{"GuardAfterTheKick", Fighting + std::vector{trigger("MmaKick"), wait(1.1)}, "IdleFight"},
        // The kick clip's Idle event calls IdleAnimation, which turns Idle on.
        Reaching{"IdleAfterTheKickWithIdleOn",
                 Fighting + std::vector{trigger("MmaKick"), wait(0.5), setBool("Run", false), setBool("Idle", true), wait(0.6)},
                 "Idle"},
        Reaching{"FireAttack", Running + std::vector{trigger("FireAttack")}, "FireAttack"},
        Reaching{"SealedAttack", Running + std::vector{trigger("SealedAttack")}, "SealedAttack"},
        Reaching{"ShadowCloneAttack", Running + std::vector{trigger("ShadowCloneAttack")}, "ShadowCloneAttack"},
        Reaching{"RunAgainAfterACast", Running + std::vector{trigger("SealedAttack"), wait(1.3)}, "Run"},
        Reaching{"Hit1", Running + std::vector{trigger("Hit1")}, "Hit1"},
        Reaching{"Hit2", Running + std::vector{trigger("Hit2")}, "Hit2"},
        Reaching{"HitReturnsToTheRunItInterrupted",
                 Running + std::vector{setBool("Run", false), setBool("RunWithTorch", true), wait(0.2), trigger("Hit2"),
                                       wait(0.6)},
                 "RunWithTorch"},
        Reaching{"DieWhileRunning", Running + std::vector{trigger("Die")}, "Die"},
        Reaching{"DieInTheFight", Fighting + std::vector{trigger("PunchLeft"), wait(0.1), trigger("Die")}, "Die"},
        Reaching{"DeathIsFinal",
                 Running + std::vector{trigger("Die"), wait(2)} + RunAnimation +
                     std::vector{trigger("Hit1"), trigger("FireAttack"), setBool("IdleFight", true), trigger("PunchRight"),
                                 wait(1)},
                 "Die"}),
    [](const ::testing::TestParamInfo<Reaching>& test) { return test.param.name; });

TEST_F(PlayerModelTest, DieIsReachedFromEveryState) {
  for (const char* state : PlayerStates) {
    SCOPED_TRACE(state);
    place();
    reach(state);
    ASSERT_EQ(animator->currentState(), state);
    animator->setTrigger("Die");
    frames(1);
    EXPECT_EQ(animator->currentState(), "Die");
    engine.world().destroy(*model);
    frames(1);
  }
}

// Over one play of its clip, each state moves the body point that shows it by at least the
// distance given, and never puts any part of the body through the ground. (While the pose
// fades in from the state before, two poses are blended and the feet may dip a little: that
// time is left out of the ground check.)
struct Moving {
  const char* state;
  const char* part;
  float metres;
};

class PlayerClip : public PlayerModelTest, public ::testing::WithParamInterface<Moving> {};

TEST_P(PlayerClip, PosesTheBody) {
  place(GetParam().state == std::string("Die") ? "brakka" : "tenvar");
  reach(GetParam().state);
  ASSERT_EQ(animator->currentState(), GetParam().state);
  constexpr int FadeFrames = 12;  // the longest fade into a state, 0.2 s
  const Vec3 start = point(GetParam().part);
  float moved = 0;
  float lowest = 0;
  const int frameCount = static_cast<int>(std::ceil(clipOf(GetParam().state).lengthSeconds * 60)) - 1;
  for (int f = 0; f < frameCount && animator->currentState() == GetParam().state; ++f) {
    frames(1);
    moved = std::max(moved, distance(point(GetParam().part), start));
    if (f >= FadeFrames) lowest = std::min(lowest, drawnExtent().lowest);
  }
  EXPECT_GE(moved, GetParam().metres) << GetParam().part;
  EXPECT_GT(lowest, -0.03f) << "metres below the ground";
}

void PrintTo(const Moving& c, std::ostream* os) { *os << c.state; }
INSTANTIATE_TEST_SUITE_P(
    States, PlayerClip,
    ::testing::Values(Moving{"Idle", HandR, 0.005f}, Moving{"Run", FootR, 0.5f}, Moving{"RunWithMagic", FootL, 0.5f},
                      Moving{"RunWithTorch", HandL, 0.2f}, Moving{"SwordPos", HandR, 0.03f},
                      Moving{"Turnado", HandL, 0.05f}, Moving{"IdleFight", Head, 0.02f},
                      Moving{"FireAttack", HandR, 0.4f}, Moving{"SealedAttack", HandR, 0.8f},
                      Moving{"ShadowCloneAttack", HandL, 0.5f}, Moving{"Hit1", Head, 0.1f}, Moving{"Hit2", Head, 0.1f},
                      Moving{"Die", Head, 1.2f}, Moving{"PunchRight", HandR, 0.4f}, Moving{"PunchLeft", HandL, 0.3f},
                      Moving{"MmaKick", FootR, 0.6f}),
    [](const ::testing::TestParamInfo<Moving>& test) { return std::string(test.param.state); });

// The arms and legs take the pose the state is named for, checked at a moment of the clip
// (a one-shot clip) or a while after the state was reached (a loop, which may start part way).
TEST_F(PlayerModelTest, AttackAndFightPosesPointWhereTheyShould) {
  place();
  auto at = [&](const char* state, double clipSeconds) {
    engine.world().destroy(*model);
    frames(1);
    place();
    reach(state);
    seconds(clipSeconds - (clipOf(state).loop ? 0.0 : animator->stateSeconds()));
  };
  at("RunWithMagic", 0.3);
  EXPECT_GT(point(HandR).y, point(Head).y) << "the magic is held above the head";
  at("RunWithTorch", 0.3);
  EXPECT_GT(point(HandR).z, 0.35f) << "the torch is held out in front";
  at("SwordPos", 0.4);
  EXPECT_GT(point(HandR).x, 0.6f);
  EXPECT_LT(point(HandL).x, -0.6f);
  at("PunchRight", 0.2);
  EXPECT_GT(point(HandR).z, 0.45f) << "the right arm is straight at the impact";
  at("PunchLeft", 0.2);
  EXPECT_GT(point(HandL).z, 0.45f) << "the left arm is straight at the impact";
  at("MmaKick", 0.4);
  EXPECT_GT(point(FootR).z, 0.6f) << "the right leg is straight ahead at the impact";
  EXPECT_GT(point(FootR).y, 0.6f);
  at("SealedAttack", 0.3);
  EXPECT_LT(distance(point(HandR), point(HandL)), 0.15f) << "the palms meet in the seal";
  at("Die", 1.4);
  EXPECT_LT(point(Head).y, 0.4f) << "lying on the ground";
}

TEST_F(PlayerModelTest, RunClipLoops) {
  place();
  reach("Run");
  const AnimationClip& clip = clipOf("Run");
  ASSERT_TRUE(clip.loop);
  ASSERT_NEAR(clip.lengthSeconds * 60, std::round(clip.lengthSeconds * 60), 1e-4);
  seconds(0.5);  // past the fade in from Idle
  const int framesPerLoop = static_cast<int>(std::round(clip.lengthSeconds * 60));
  std::vector<Vec3> firstLoop;
  for (int f = 0; f < framesPerLoop; ++f) {
    frames(1);
    firstLoop.push_back(point(FootR));
  }
  for (int loop = 0; loop < 8; ++loop)
    for (int f = 0; f < framesPerLoop; ++f) {
      frames(1);
      ASSERT_LT(distance(point(FootR), firstLoop[static_cast<std::size_t>(f)]), 2e-3f) << "loop " << loop << " frame " << f;
    }
  EXPECT_TRUE(animator->isInState("Run"));
  EXPECT_TRUE(events->calls.empty());
}

// Each clip event: in which state's clip, at what time, and the playback speed to play at
// (slow motion plays the player's animation at a quarter speed).
struct Firing {
  const char* state;
  const char* operation;
  double seconds;
  float speed;
};

class PlayerClipEvent : public PlayerModelTest, public ::testing::WithParamInterface<Firing> {};

TEST_P(PlayerClipEvent, FiresOncePerPlayAtItsTime) {
  const Firing& e = GetParam();
  place();
  animator->setSpeed(e.speed);
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE("play " + std::to_string(play));
    reach(e.state);
    ASSERT_EQ(animator->currentState(), e.state);
    seconds((clipOf(e.state).lengthSeconds + 0.2) / e.speed);
    ASSERT_NE(animator->currentState(), e.state) << "the clip should have ended";
    std::vector<AnimationEventProbe::Call> mine;
    for (const auto& c : events->calls)
      if (c.operation == e.operation) mine.push_back(c);
    ASSERT_EQ(static_cast<int>(mine.size()), play);
    EXPECT_EQ(mine.back().state, e.state);
    EXPECT_NEAR(mine.back().stateSeconds, e.seconds, 1e-5);
    // Back to the state the play started from for the second play.
    animator->setBool("IdleFight", false);
    animator->setBool("Idle", false);
    seconds(0.5);
  }
}

std::string nameOf(const Firing& e) {
  return std::string(e.state) + "_" + e.operation + (e.speed < 1 ? "_Slowed" : "");
}
void PrintTo(const Firing& e, std::ostream* os) { *os << nameOf(e); }
INSTANTIATE_TEST_SUITE_P(
    Events, PlayerClipEvent,
    ::testing::Values(Firing{"PunchRight", "PunchRight", 0.2, 1}, Firing{"PunchLeft", "PunchLeft", 0.2, 1},
                      Firing{"PunchRight", "PunchRight", 0.2, 0.25}, Firing{"MmaKick", "FinalEnemyKick", 0.4, 1},
                      Firing{"MmaKick", "Idle", 0.95, 1}, Firing{"FireAttack", "Stop", 0, 1},
                      Firing{"FireAttack", "ResetTimeScale", 0.45, 0.25}, Firing{"FireAttack", "Move", 0.9, 0.25},
                      Firing{"SealedAttack", "Stop", 0, 0.25}, Firing{"SealedAttack", "ResetTimeScale", 0.8, 0.25},
                      Firing{"SealedAttack", "Move", 1.1, 1}, Firing{"ShadowCloneAttack", "Stop", 0, 1},
                      Firing{"ShadowCloneAttack", "ResetTimeScale", 0.5, 0.25},
                      Firing{"ShadowCloneAttack", "Move", 0.9, 1}),
    [](const ::testing::TestParamInfo<Firing>& test) { return nameOf(test.param); });

// Only those clips raise events: running, standing and the rest stay quiet.
TEST_F(PlayerModelTest, OtherClipsRaiseNoEvents) {
  for (const char* state : {"Idle", "Run", "RunWithMagic", "RunWithTorch", "SwordPos", "Turnado", "IdleFight", "Hit1",
                            "Hit2", "Die"}) {
    SCOPED_TRACE(state);
    place();
    reach(state);
    seconds(2);
    EXPECT_TRUE(events->calls.empty()) << events->calls.front().operation;
    engine.world().destroy(*model);
    frames(1);
  }
}

}  // namespace
}  // namespace sr::test

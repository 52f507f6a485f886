// Trigger contacts: when enter and exit are reported, to whom, in which order, and what
// happens when colliders are switched off, hidden, destroyed, moved fast or teleported.
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/trigger_log.h"
#include "tests/support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace sr::test {
namespace {

using Lines = std::vector<std::string>;

// Moves its object along the world axes at `velocity` metres per second, in update.
class Mover : public Component {
 public:
  static constexpr const char* TypeName = "Mover";
  Vec3 velocity;
  void update() override { object().translate(velocity * engine().clock().deltaTime(), Space::World); }
};

// Writes "<object>.afterUpdate" into the journal, to place the physics stage in the frame.
class AfterUpdateMark : public Component {
 public:
  static constexpr const char* TypeName = "AfterUpdateMark";
  void afterUpdate() override { journal().add(object(), "afterUpdate"); }
};

class Triggers : public EngineTest {
 protected:
  // A new object at `position` with a box collider and a TriggerLog.
  Object& box(const std::string& name, Vec3 position, Vec3 size, bool trigger, Object* parent = nullptr) {
    Object& o = world().create(name, parent);
    o.setPosition(position);
    BoxCollider& c = o.add<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.add<TriggerLog>();
    return o;
  }
  void frame(float seconds = HeadlessRunner::DefaultFrameSeconds) { engine->runFrame(seconds); }
};

TEST_F(Triggers, HelloTriggers_ARunnerRunsThroughAGate) {
  // The runner rig: a container that moves along the track and carries the runner, as the
  // game's rig does. Its Mover moves it 1 m a frame in the per-frame stage.
  Object& rig = world().create("Rig");
  rig.add<Mover>().velocity = {0, 0, 60};
  box("Runner", {0, 0, 0}, {1, 1, 1}, false, &rig);
  // A gate: a trigger volume 1 m thick whose near face is at z = 4.75.
  box("Gate", {0, 0, 5.25f}, {4, 4, 1}, true);

  // Frames 1 to 4 take the runner to z = 4: its front face (4.5) is short of the gate.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(takeLines(), Lines{});
  // Frame 5: the runner spans 4.5 .. 5.5 and overlaps. Both objects hear it, the trigger's
  // first.
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.enter(Runner)", "Runner.enter(Gate)"}));
  // Frame 6: still inside; nothing new.
  frame();
  EXPECT_EQ(takeLines(), Lines{});
  // Frame 7: its back face (6.5) has left the gate's far face (5.75).
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.exit(Runner)", "Runner.exit(Gate)"}));
  EXPECT_EQ(engine->physics().contactCount(), 0);
}

TEST_F(Triggers, EventsFollowThisFramesMovesAndPrecedeItsAfterUpdateHooks) {
  Object& runnerObject = box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  runnerObject.add<Mover>().velocity = {0, 0, 5 * 60};  // 5 m in this frame's update
  box("Gate", {0, 0, 5}, {4, 4, 1}, true).add<AfterUpdateMark>();
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.enter(Runner)", "Runner.enter(Gate)", "Gate.afterUpdate"}));
}

TEST_F(Triggers, LeavingOneVolumeAndEnteringTheNextInOneStepReportsTheExitFirst) {
  Object& runnerObject = box("Runner", {0, 0, 5.25f}, {1, 1, 1}, false);
  box("First", {0, 0, 5.25f}, {4, 4, 1}, true);
  box("Second", {0, 0, 7.5f}, {4, 4, 1}, true);
  frame();
  EXPECT_EQ(takeLines(), (Lines{"First.enter(Runner)", "Runner.enter(First)"}));
  runnerObject.setPosition({0, 0, 7.5f});
  frame();
  EXPECT_EQ(takeLines(), (Lines{"First.exit(Runner)", "Runner.exit(First)", "Second.enter(Runner)",
                                "Runner.enter(Second)"}));
}

TEST_F(Triggers, TwoSolidsReportNothingAndTwoTriggersReportToBoth) {
  box("SolidA", {0, 0, 0}, {1, 1, 1}, false);
  box("SolidB", {0, 0, 0.5f}, {1, 1, 1}, false);
  box("TriggerA", {10, 0, 0}, {1, 1, 1}, true);
  box("TriggerB", {10, 0, 0.5f}, {1, 1, 1}, true);
  frame();
  EXPECT_EQ(takeLines(), (Lines{"TriggerA.enter(TriggerB)", "TriggerB.enter(TriggerA)"}));
}

// A runner at 20 m/s in a frame of 1/3 s covers 6.7 m: far more than a thin trigger is deep.
struct FastCase {
  const char* name;
  ShapeKind runnerShape;
  float gateYawDegrees;
  float sideOffset;  // x of the path; beyond the gate's half width it passes beside
  bool gateMoves;    // the trigger makes the move instead of the runner
  bool touches;
};

class FastCrossing : public Triggers, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastCrossing, TheWholeMoveOfTheFrameIsTested) {
  const FastCase& c = GetParam();
  Object& runnerObject = world().create("Runner");
  runnerObject.setPosition({c.sideOffset, 0, 0});
  switch (c.runnerShape) {
    case ShapeKind::Box: runnerObject.add<BoxCollider>(); break;
    case ShapeKind::Sphere: runnerObject.add<SphereCollider>(); break;
    case ShapeKind::Capsule: {
      CapsuleCollider& capsule = runnerObject.add<CapsuleCollider>();
      capsule.radius = 0.4f;
      capsule.height = 1.8f;
      break;
    }
  }
  runnerObject.add<TriggerLog>();
  Object& gate = box("Gate", {0, 0, 3.35f}, {4, 4, 0.2f}, true);
  gate.setEulerAngles({0, c.gateYawDegrees, 0});
  frame();
  ASSERT_EQ(takeLines(), Lines{});

  if (c.gateMoves) gate.setPosition({0, 0, 3.35f - 6.7f});
  else runnerObject.setPosition({c.sideOffset, 0, 6.7f});
  frame(Clock::MaxFrameSeconds);
  const Lines passed{"Gate.enter(Runner)", "Runner.enter(Gate)", "Gate.exit(Runner)", "Runner.exit(Gate)"};
  EXPECT_EQ(takeLines(), c.touches ? passed : Lines{});
  EXPECT_EQ(engine->physics().contactCount(), 0);
  frame();
  EXPECT_EQ(takeLines(), Lines{});
}

const FastCase fastCases[] = {
    {"Box", ShapeKind::Box, 0, 0, false, true},
    {"Sphere", ShapeKind::Sphere, 0, 0, false, true},
    {"Capsule", ShapeKind::Capsule, 0, 0, false, true},
    {"BoxThroughTurnedGate", ShapeKind::Box, 30, 0, false, true},
    {"CapsuleThroughTurnedGate", ShapeKind::Capsule, 30, 0, false, true},
    {"GateSweepsOverRunner", ShapeKind::Sphere, 0, 0, true, true},
    {"BoxBeside", ShapeKind::Box, 0, 3, false, false},
    {"CapsuleBesideTurnedGate", ShapeKind::Capsule, 30, 2.5f, false, false},
};

void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, FastCrossing, ::testing::ValuesIn(fastCases),
                         [](const ::testing::TestParamInfo<FastCase>& c) { return std::string(c.param.name); });

TEST_F(Triggers, ATeleportedColliderIsTestedOnlyWhereItLands) {
  Object& block = box("Block", {0, 0, 0}, {1, 1, 1}, true);
  box("Boss", {0, 0, 10}, {1, 1, 1}, false);
  frame();
  // Recycled ahead of the boss: it jumps over it without touching it.
  block.setPosition({0, 0, 20});
  block.get<BoxCollider>()->teleported();
  frame();
  EXPECT_EQ(takeLines(), Lines{});
  // The next move is an ordinary one again, tested along its way.
  block.setPosition({0, 0, 0});
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Block.enter(Boss)", "Boss.enter(Block)", "Block.exit(Boss)", "Boss.exit(Block)"}));
}

// A runner standing in a gate; something switches one of them off, then on again.
struct SwitchCase {
  const char* name;
  std::function<void(Object& runner, Object& gate, bool on)> toggle;
  Lines whenOff, whenOn;
};

class SwitchedOff : public Triggers, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOff, EndsTheContactAndTakesPartInNothingUntilOnAgain) {
  const SwitchCase& c = GetParam();
  Object& runnerObject = box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  Object& gate = box("Gate", {0, 0, 0.5f}, {4, 4, 1}, true);
  frame();
  ASSERT_EQ(takeLines(), (Lines{"Gate.enter(Runner)", "Runner.enter(Gate)"}));
  c.toggle(runnerObject, gate, false);
  frame();
  EXPECT_EQ(takeLines(), c.whenOff);
  // While off, moving through and out of the gate and back is seen by no one.
  runnerObject.setPosition({0, 0, 10});
  frame();
  runnerObject.setPosition({0, 0, 0});
  frame();
  EXPECT_EQ(takeLines(), Lines{});
  EXPECT_EQ(engine->physics().contactCount(), 0);
  c.toggle(runnerObject, gate, true);
  frame();
  EXPECT_EQ(takeLines(), c.whenOn);
}

const SwitchCase switchCases[] = {
    {"GateColliderOff", [](Object&, Object& g, bool on) { g.get<BoxCollider>()->setEnabled(on); },
     {"Gate.exit(Runner)", "Runner.exit(Gate)"}, {"Gate.enter(Runner)", "Runner.enter(Gate)"}},
    {"RunnerColliderOff", [](Object& r, Object&, bool on) { r.get<BoxCollider>()->setEnabled(on); },
     {"Gate.exit(Runner)", "Runner.exit(Gate)"}, {"Gate.enter(Runner)", "Runner.enter(Gate)"}},
    // A hidden object hears nothing while hidden; shown again, it hears the new enter.
    {"RunnerHidden", [](Object& r, Object&, bool on) { r.setActive(on); },
     {"Gate.exit(Runner)"}, {"Gate.enter(Runner)", "Runner.enter(Gate)"}},
    {"GateHidden", [](Object&, Object& g, bool on) { g.setActive(on); },
     {"Runner.exit(Gate)"}, {"Gate.enter(Runner)", "Runner.enter(Gate)"}},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, SwitchedOff, ::testing::ValuesIn(switchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& c) { return std::string(c.param.name); });

TEST_F(Triggers, AColliderOffFromTheStartNeverReports) {
  box("Runner", {0, 0, 0}, {1, 1, 1}, false).get<BoxCollider>()->setEnabled(false);
  box("Gate", {0, 0, 0.5f}, {4, 4, 1}, true);
  frames(3);
  EXPECT_EQ(takeLines(), Lines{});
}

TEST_F(Triggers, ADestroyedObjectsPartnerHearsTheExitAndTheDestroyedOneHearsNothing) {
  Object& runnerObject = box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  box("Gate", {0, 0, 0.5f}, {4, 4, 1}, true);
  frame();
  takeLines();
  // Destroyed before the step: the step sees it leave.
  world().destroy(runnerObject);
  frame();
  EXPECT_EQ(takeLines(), Lines{"Gate.exit(Runner)"});
  EXPECT_EQ(engine->physics().colliderCount(), 1);
  // Its slot is free again; a newcomer standing in the same place starts afresh.
  frame();
  box("Newcomer", {0, 0, 0}, {1, 1, 1}, false);
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.enter(Newcomer)", "Newcomer.enter(Gate)"}));
}

TEST_F(Triggers, AnObjectDestroyedByItsOwnEnterHandlerEndsTheContactInTheSameFrame) {
  // A gem that removes itself when collected: no later step will see it leave, so the
  // collector hears the exit while the gem is taken apart at the end of the frame.
  Object& gem = box("Gem", {0, 0, 3}, {1, 1, 1}, true);
  gem.get<TriggerLog>()->onEnter = [](TriggerLog& self, Collider&) { self.object().world().destroy(self.object()); };
  Object& player = box("Player", {0, 0, 0}, {1, 1, 1}, false);
  frame();
  player.setPosition({0, 0, 2.5f});
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gem.enter(Player)", "Player.enter(Gem)", "Player.exit(Gem)"}));
  frame();
  EXPECT_EQ(takeLines(), Lines{});
  EXPECT_EQ(engine->physics().contactCount(), 0);
  EXPECT_EQ(engine->physics().colliderCount(), 1);
}

TEST_F(Triggers, TwoObjectsDestroyedTogetherTellNoOne) {
  Object& runnerObject = box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  Object& gate = box("Gate", {0, 0, 0.5f}, {4, 4, 1}, true);
  frame();
  takeLines();
  world().destroy(runnerObject);
  world().destroy(gate);
  frames(2);
  EXPECT_EQ(takeLines(), Lines{});
  EXPECT_EQ(engine->physics().contactCount(), 0);
  EXPECT_EQ(engine->physics().colliderCount(), 0);
}

TEST_F(Triggers, OnlyLayersThatSeeEachOtherReport) {
  PhysicsWorld& physics = engine->physics();
  physics.layerNames().setName(8, "Mover");
  physics.layerNames().setName(9, "Gate");
  physics.layers().setSeenBy(9, LayerMask::of(8));  // gates see only movers
  Object& gate = box("Gate", {0, 0, 0}, {10, 10, 1}, true);
  gate.get<BoxCollider>()->layer.index = 9;
  box("OtherGate", {-4, 0, 0}, {1, 1, 1}, true).get<BoxCollider>()->layer.index = 9;
  // The collider takes its object's layer when it names none.
  Object& mover = box("Mover", {-2, 0, 0}, {1, 1, 1}, false);
  mover.setLayer(8);
  box("Solid", {0, 0, 0}, {1, 1, 1}, false);
  box("LayerZeroTrigger", {2, 0, 0}, {1, 1, 1}, true);
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.enter(Mover)", "Mover.enter(Gate)"}));
  // Moving the mover to another layer ends the contact.
  mover.setLayer(0);
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.exit(Mover)", "Mover.exit(Gate)"}));
}

TEST_F(Triggers, EventsGoToEnabledComponentsAndStopWhenAHandlerHidesItsObject) {
  Object& gate = box("Gate", {0, 0, 0}, {4, 4, 1}, true);
  TriggerLog& second = gate.add<TriggerLog>();
  TriggerLog& third = gate.add<TriggerLog>();
  second.setEnabled(false);
  box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  // The first listener hides the gate: the third, and the gate from now on, hear nothing.
  gate.get<TriggerLog>()->onEnter = [](TriggerLog& self, Collider&) { self.object().setActive(false); };
  third.onEnter = [](TriggerLog&, Collider&) { ADD_FAILURE() << "a hidden object's component heard an enter"; };
  frame();
  EXPECT_EQ(takeLines(), (Lines{"Gate.enter(Runner)", "Runner.enter(Gate)"}));
  frame();
  EXPECT_EQ(takeLines(), Lines{"Runner.exit(Gate)"});
}

// A step of many events, delivered in batches: every one reaches both sides in sweep order,
// and handlers still decide who hears the later ones, also across batches.
TEST_F(Triggers, ManyEventsInOneStepReachEverySideInOrderAndHandlersStillDecideWhoHears) {
  Object& gate = box("Gate", {0, 0, 0}, {80, 4, 4}, true);
  std::vector<Object*> runners;
  // At one z, the runners come in the order they were made.
  for (int i = 0; i < 70; ++i) runners.push_back(&box("R" + std::to_string(i), {i - 35.0f, 0, 0}, {1, 1, 1}, false));
  gate.get<TriggerLog>()->onEnter = [&](TriggerLog&, Collider& other) {
    if (&other.object() == runners[5]) runners[45]->setActive(false);
    if (&other.object() == runners[6]) world().destroy(*runners[66]);
  };
  frame();
  Lines expected;
  for (int i = 0; i < 70; ++i) {
    const std::string name = "R" + std::to_string(i);
    expected.push_back("Gate.enter(" + name + ")");
    if (i != 45 && i != 66) expected.push_back(name + ".enter(Gate)");
  }
  // The destroyed runner leaves at the end of the frame; the hidden one in the next step.
  expected.push_back("Gate.exit(R66)");
  EXPECT_EQ(takeLines(), expected);
  frame();
  EXPECT_EQ(takeLines(), Lines{"Gate.exit(R45)"});
  EXPECT_EQ(engine->physics().contactCount(), 68);
}

// Trigger events go to the components whose type has trigger hooks, as the registry records
// them; the rest of an object, however many, is not walked for them.
TEST_F(Triggers, TheRegistryKnowsWhichTypesHearTriggers) {
  struct Case {
    const TypeInfo& type;
    bool hears3D, hears2D;
  };
  TypeRegistry& types = engine->registry();
  const Case cases[] = {{types.ensure<TriggerLog>(), true, true},
                        {types.ensure<BoxCollider>(), false, false},
                        {types.ensure<Mover>(), false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.hearsTriggers, c.hears3D) << c.type.name;
    EXPECT_EQ(c.type.hearsTriggers2D, c.hears2D) << c.type.name;
  }
}

// An object crowded with colliders (more than are simply walked) still tells each of its
// listeners once per contact, in component order, including one that a handler adds.
TEST_F(Triggers, ACrowdedObjectsListenersHearEveryContactAndOnesAddedByAHandlerToo) {
  Object& crowd = box("Crowd", {0, 0, 0}, {4, 4, 4}, true);
  for (int i = 0; i < 200; ++i) crowd.add<BoxCollider>().size = {1, 1, 1};  // not triggers: they pair with no one
  TriggerLog& last = crowd.add<TriggerLog>();
  bool added = false;
  last.onEnter = [&added](TriggerLog& self, Collider&) {
    if (added) return;
    added = true;
    self.object().add<TriggerLog>();  // hears this very event after `last`
  };
  box("Runner", {0, 0, 0}, {1, 1, 1}, false);
  frame();
  int crowdHeard = 0, runnerHeard = 0;
  for (const std::string& line : takeLines()) {
    crowdHeard += line == "Crowd.enter(Runner)";
    runnerHeard += line == "Runner.enter(Crowd)";
  }
  EXPECT_EQ(crowdHeard, 3) << "the first log, the last and the one it added";
  EXPECT_EQ(runnerHeard, 1);
}

}  // namespace
}  // namespace sr::test

// Transitions that keep the phase: the new state starts at the fraction of its clip the old
// state had reached, so two run cycles swap without the legs jumping back to the start of a
// stride; the events the new clip starts past are passed over.
#include "engine/animation/animator.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

class KeepPhase : public EngineTest {
 protected:
  void SetUp() override {
    // Stride: 1 s loop. Stride2: a 2 s loop whose events add 1 at 0.25 s and 10 at 1.5 s.
    // Once: a 1 s clip that holds its end.
    assets.write("animations/phase.json", R"({
      "parameters": [{"name": "Two", "type": "bool"}, {"name": "Cold", "type": "trigger"},
                     {"name": "Once", "type": "trigger"}],
      "defaultState": "Stride",
      "states": [
        {"name": "Stride", "clip": {"lengthSeconds": 1, "loop": true,
          "tracks": [{"path": "Leg", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}},
        {"name": "Stride2", "clip": {"lengthSeconds": 2, "loop": true,
          "events": [{"timeSeconds": 0.25, "operation": "Add", "argument": 1},
                     {"timeSeconds": 1.5, "operation": "Add", "argument": 10}],
          "tracks": [{"path": "Leg", "position": [[0, 0, 0, 0], [2, 2, 0, 0]]}]}},
        {"name": "Once", "clip": {"lengthSeconds": 1}}
      ],
      "transitions": [
        {"from": "Stride", "to": "Stride2", "conditions": [{"parameter": "Two", "equals": true}], "keepPhase": true},
        {"from": "Stride", "to": "Stride2", "conditions": [{"parameter": "Cold"}]},
        {"from": "Stride", "to": "Once", "conditions": [{"parameter": "Once"}]},
        {"from": "Once", "to": "Stride2", "conditions": [{"parameter": "Two", "equals": true}], "keepPhase": true}
      ]})");
    assets.write("scenes/a.json", R"({"objects": [
      {"name": "Runner", "components": [{"type": "Animator", "controller": "animations/phase.json"}, {"type": "Probe"}],
       "children": [{"name": "Leg"}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/a.json"));
    animator = find("Runner")->get<Animator>();
    ASSERT_NE(animator, nullptr);
  }
  int added() { return probe("Runner")->count; }

  Animator* animator = nullptr;
};

TEST_F(KeepPhase, NewStateStartsAtTheFractionTheOldOneReached) {
  frames(75);  // a loop and a quarter of the 1 s stride
  ASSERT_NEAR(animator->stateSeconds(), 1.25, 1e-4);
  animator->setBool("Two", true);
  frames(1);
  EXPECT_TRUE(animator->isInState("Stride2"));
  // A quarter of the 2 s clip, then one frame on; the pose is the clip's at that time.
  EXPECT_NEAR(animator->stateSeconds(), 0.5 + 1.0 / 60, 1e-4);
  EXPECT_NEAR(find("Runner/Leg")->localPosition().x, 0.5f + 1.0f / 60, 1e-3f);
  // The event at 0.25 s lies before the entry: passed over. The one at 1.5 s fires.
  runner->runSeconds(1.2);
  EXPECT_EQ(added(), 10);
  // On the next pass through the loop both fire.
  runner->runSeconds(2.0);
  EXPECT_EQ(added(), 10 + 1 + 10);
}

TEST_F(KeepPhase, WithoutItTheNewStateStartsAtZero) {
  frames(30);
  animator->setTrigger("Cold");
  frames(1);
  EXPECT_TRUE(animator->isInState("Stride2"));
  EXPECT_NEAR(animator->stateSeconds(), 1.0 / 60, 1e-4);
  runner->runSeconds(0.3);
  EXPECT_EQ(added(), 1);
}

TEST_F(KeepPhase, AClipThatHoldsItsEndCountsAsFinished) {
  animator->setTrigger("Once");
  frames(1);
  runner->runSeconds(3);  // long past its 1 s end
  animator->setBool("Two", true);
  frames(1);
  // Finished is the whole way through: the new state starts at its own end, 2 s, whose
  // events all lie behind, so the next to fire is the first of the next pass.
  EXPECT_NEAR(animator->stateSeconds(), 2.0 + 1.0 / 60, 1e-4);
  runner->runSeconds(0.3);
  EXPECT_EQ(added(), 1);
}

TEST_F(KeepPhase, RefusedWhenNotTrueOrFalse) {
  assets.write("animations/bad.json", R"({"states": [{"name": "A", "clip": {"lengthSeconds": 1}},
      {"name": "B", "clip": {"lengthSeconds": 1}}], "defaultState": "A",
    "transitions": [{"from": "A", "to": "B", "exitTime": 1,
                     "keepPhase": "yes"}]})");
  std::string error;
  EXPECT_EQ(engine->animation().controller("animations/bad.json", error), nullptr);
  EXPECT_NE(error.find("bad.json:4:"), std::string::npos) << error;
  EXPECT_NE(error.find("transitions[0].keepPhase: expected true or false, got \"yes\""), std::string::npos) << error;
}

}  // namespace
}  // namespace sr::test

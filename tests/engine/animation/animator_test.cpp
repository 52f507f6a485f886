// Animation state machines: parameters and transitions, clip events in frames of every
// length and speed, exit times, freezing, the pose the clips write, and refusals of bad
// state machine files.
#include "engine/animation/animator.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <functional>

namespace sr::test {
namespace {

// Records every animation event it receives, with the state and state time of the animator
// on its object at that moment.
class EventRecorder : public Component {
 public:
  static constexpr const char* TypeName = "EventRecorder";
  static void reflect(TypeBuilder<EventRecorder>& t) {
    t.operation("Step", &EventRecorder::step).operation("Landed", &EventRecorder::landed);
  }
  struct Firing {
    std::string what;
    int argument;
    std::string state;
    double stateSeconds;
    std::uint64_t frame;
  };
  std::vector<Firing> firings;

  void step(int foot) { record("Step", foot); }
  void landed() { record("Landed", 0); }

 private:
  void record(const char* what, int argument) {
    const Animator* a = get<Animator>();
    firings.push_back({what, argument, a->currentState(), a->stateSeconds(), engine().clock().frameCount()});
  }
};

// Idle (loops, moves Body/Arm up 1 m per second), Run (loops, three footsteps), Punch (once,
// lands at its end and goes back to Idle at its exit time) and Die (from any state).
constexpr const char* RunnerController = R"({
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Punch", "type": "trigger"},
    {"name": "Die", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"lengthSeconds": 1, "loop": true,
      "tracks": [{"path": "Body/Arm", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}},
    {"name": "Run", "clip": {"lengthSeconds": 0.8, "loop": true}},
    {"name": "Punch", "clip": {"lengthSeconds": 0.5,
      "events": [{"timeSeconds": 0.5, "operation": "Landed"}]}},
    {"name": "Die", "clip": {"lengthSeconds": 1}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": true}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "equals": false}]},
    {"from": "Idle", "to": "Punch", "conditions": [{"parameter": "Punch"}]},
    {"from": "Punch", "to": "Idle", "exitTime": 1},
    {"anyState": true, "to": "Die", "conditions": [{"parameter": "Die"}]}
  ]
})";

// One looping state with footsteps at 0.07, 0.33 and 0.71 s of its 0.8 s clip (none of them
// on a frame boundary at the frame times below) and one event nobody offers.
constexpr const char* StepsController = R"({
  "defaultState": "Run",
  "states": [{"name": "Run", "clip": {"lengthSeconds": 0.8, "loop": true, "events": [
    {"timeSeconds": 0.71, "operation": "Step", "argument": 3},
    {"timeSeconds": 0.07, "operation": "Step", "argument": 1},
    {"timeSeconds": 0.33, "operation": "Step", "argument": 2},
    {"timeSeconds": 0.5, "operation": "Shout"}]}}]
})";

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    engine->registry().add<EventRecorder>();
    assets.write("animations/runner.json", RunnerController);
    assets.write("animations/steps.json", StepsController);
  }

  // Loads a scene with one animated object "Model" (Body/Arm below it) playing `controller`.
  void loadModel(const std::string& controller, float frameSeconds = HeadlessRunner::DefaultFrameSeconds) {
    assets.write("scenes/model.json", R"({"objects": [{"name": "Model", "components": [
        {"type": "Animator", "controller": ")" + controller + R"("}, {"type": "EventRecorder"}],
        "children": [{"name": "Body", "children": [{"name": "Arm"}]}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/model.json")) << lastLine();
    runner = std::make_unique<HeadlessRunner>(*engine, frameSeconds);
    model = find("Model");
    animator = model->get<Animator>();
    recorder = model->get<EventRecorder>();
  }
  std::string lastLine() const {
    const auto& lines = engine->log().captured();
    return lines.empty() ? std::string() : lines.back();
  }
  float armHeight() const { return model->find("Body/Arm")->localPosition().y; }

  Object* model = nullptr;
  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
};

// ---- parameters and transitions

TEST_F(AnimatorTest, BoolParametersChooseTheStateAndTheArmFollowsTheClip) {
  loadModel("animations/runner.json", 0.25f);
  EXPECT_TRUE(animator->isInState("Idle"));
  frames(2);  // half a second into Idle: the arm is half way up
  EXPECT_NEAR(armHeight(), 0.5f, 1e-5f);
  animator->setBool("Run", true);
  EXPECT_TRUE(animator->getBool("Run"));
  frames(1);
  EXPECT_TRUE(animator->isInState("Run"));
  EXPECT_NEAR(animator->stateSeconds(), 0.25, 1e-6);  // the whole frame played in Run
  animator->setBool("Run", false);
  frames(1);
  EXPECT_TRUE(animator->isInState("Idle"));
  EXPECT_NEAR(animator->stateSeconds(), 0.25, 1e-6);  // Idle starts again from 0
}

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionAndIsConsumedByIt) {
  loadModel("animations/runner.json", 0.1f);
  animator->setBool("Run", true);
  frames(1);
  ASSERT_TRUE(animator->isInState("Run"));
  // No transition out of Run tests Punch: the trigger stays set while the runner runs.
  animator->setTrigger("Punch");
  frames(3);
  EXPECT_TRUE(animator->isInState("Run"));
  EXPECT_TRUE(animator->isTriggerSet("Punch"));
  // Back in Idle, the waiting trigger is taken in the same frame and used up.
  animator->setBool("Run", false);
  frames(1);
  EXPECT_TRUE(animator->isInState("Punch"));
  EXPECT_FALSE(animator->isTriggerSet("Punch"));
  // After the punch the machine returns to Idle and stays there: no second punch.
  frames(10);
  EXPECT_TRUE(animator->isInState("Idle"));
  ASSERT_EQ(recorder->firings.size(), 1u);
  EXPECT_EQ(recorder->firings[0].what, "Landed");
}

TEST_F(AnimatorTest, AResetTriggerIsNotTaken) {
  loadModel("animations/runner.json", 0.1f);
  animator->setTrigger("Punch");
  animator->resetTrigger("Punch");
  frames(3);
  EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
  loadModel("animations/runner.json", 0.1f);
  animator->setBool("Run", true);
  frames(2);
  animator->setTrigger("Die");
  frames(1);
  EXPECT_TRUE(animator->isInState("Die"));
  EXPECT_FALSE(animator->isTriggerSet("Die"));
  frames(2);
  animator->setTrigger("Die");
  frames(1);
  EXPECT_TRUE(animator->isInState("Die"));
  EXPECT_NEAR(animator->stateSeconds(), 0.4, 1e-6);  // not entered again
}

TEST_F(AnimatorTest, ExitTimeLeavesAtTheClipsEndAndTheRestOfTheFramePlaysInTheNextState) {
  // Frames of 1/3 s: the punch (0.5 s) ends a sixth of a second into the second frame.
  loadModel("animations/runner.json", 1.0f / 3.0f);
  animator->setTrigger("Punch");
  frames(1);
  ASSERT_TRUE(animator->isInState("Punch"));
  EXPECT_TRUE(recorder->firings.empty());
  frames(1);
  EXPECT_TRUE(animator->isInState("Idle"));
  EXPECT_NEAR(animator->stateSeconds(), 2.0 / 3.0 - 0.5, 1e-6);
  EXPECT_NEAR(armHeight(), 2.0f / 3.0f - 0.5f, 1e-5f);  // Idle's pose at that time
  // The landing at the clip's end fired once, still in Punch, at exactly 0.5 s.
  ASSERT_EQ(recorder->firings.size(), 1u);
  EXPECT_EQ(recorder->firings[0].state, "Punch");
  EXPECT_DOUBLE_EQ(recorder->firings[0].stateSeconds, 0.5);
  EXPECT_EQ(recorder->firings[0].frame, 2u);
}

// ---- events: each fires once, in the frame that crosses it, whatever the frame and speed

struct EventTiming {
  const char* name;
  float frameSeconds;
  float speed;
};
void PrintTo(const EventTiming& c, std::ostream* os) { *os << c.name; }

class AnimatorEventTiming : public AnimatorTest, public ::testing::WithParamInterface<EventTiming> {};

TEST_P(AnimatorEventTiming, EachEventFiresOnceInTheFrameThatCrossesIt) {
  const EventTiming& c = GetParam();
  loadModel("animations/steps.json", c.frameSeconds);
  animator->setSpeed(c.speed);
  // Animation time per frame, as the engine computes it from its float frame time.
  const double perFrame = static_cast<double>(c.frameSeconds) * c.speed;
  const double playedSeconds = 2.9;  // three passes and a bit: the wrap is crossed three times
  const int frameCount = static_cast<int>(std::ceil(playedSeconds / perFrame));
  frames(frameCount);

  struct Expected {
    int foot;
    double at;
  };
  std::vector<Expected> expected;
  // The asset's times as the controller holds them (floats).
  const double length = 0.8f, steps[] = {0.07f, 0.33f, 0.71f};
  for (int pass = 0; pass * length < frameCount * perFrame; ++pass)
    for (int foot = 1; foot <= 3; ++foot) {
      double at = pass * length + steps[foot - 1];
      if (at <= frameCount * perFrame) expected.push_back({foot, at});
    }

  ASSERT_EQ(recorder->firings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const EventRecorder::Firing& f = recorder->firings[i];
    SCOPED_TRACE("firing " + std::to_string(i));
    EXPECT_EQ(f.argument, expected[i].foot);
    // Delivered with the playback standing exactly at the event, not at the frame's end.
    EXPECT_NEAR(f.stateSeconds, expected[i].at, 1e-9);
    // In the first frame whose end reaches the event's time.
    EXPECT_EQ(f.frame, static_cast<std::uint64_t>(std::ceil(expected[i].at / perFrame)));
  }
  // The event nobody offers is reported once, with the object and the name.
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    if (line.find("operation \"Shout\"") != std::string::npos) {
      ++reports;
      EXPECT_NE(line.find("object \"Model\""), std::string::npos) << line;
    }
  EXPECT_EQ(reports, 1);
}

const EventTiming eventTimings[] = {
    {"ShortFrames", 1.0f / 60.0f, 1.0f},
    {"ShortFramesSlowMotion", 1.0f / 60.0f, 0.25f},
    {"LongFrames", 1.0f / 3.0f, 1.0f},
    {"LongFramesSlowMotion", 1.0f / 3.0f, 0.25f},
    {"LongFramesFast", 1.0f / 3.0f, 3.0f},  // about one and a quarter loops per frame
};

INSTANTIATE_TEST_SUITE_P(Frames, AnimatorEventTiming, ::testing::ValuesIn(eventTimings),
                         [](const ::testing::TestParamInfo<EventTiming>& c) { return std::string(c.param.name); });

// ---- freezing: speed 0 and the enabled switch stop time, events, transitions and the pose

struct Freezer {
  const char* name;
  std::function<void(Animator&)> freeze;
  std::function<void(Animator&)> thaw;
};
void PrintTo(const Freezer& c, std::ostream* os) { *os << c.name; }

class AnimatorFreeze : public AnimatorTest, public ::testing::WithParamInterface<Freezer> {};

TEST_P(AnimatorFreeze, NoTimePassesAndThePoseStays) {
  loadModel("animations/runner.json", 0.1f);
  frames(3);
  const double frozenAt = animator->stateSeconds();
  GetParam().freeze(*animator);
  animator->setTrigger("Punch");
  // Something else moves the arm meanwhile: a frozen animator does not put it back.
  model->find("Body/Arm")->setLocalPosition({0, 5, 0});
  frames(5);
  EXPECT_TRUE(animator->isInState("Idle"));
  EXPECT_DOUBLE_EQ(animator->stateSeconds(), frozenAt);
  EXPECT_TRUE(animator->isTriggerSet("Punch"));
  EXPECT_FLOAT_EQ(armHeight(), 5.0f);
  // Thawed, it goes on from where it stood and takes the waiting trigger.
  GetParam().thaw(*animator);
  frames(1);
  EXPECT_TRUE(animator->isInState("Punch"));
  EXPECT_NEAR(animator->stateSeconds(), 0.1, 1e-6);
}

TEST_F(AnimatorTest, AStoppedAnimatorFiresNotEvenItsFirstEvents) {
  assets.write("animations/entry.json", R"({"defaultState": "A", "states": [{"name": "A", "clip":
      {"lengthSeconds": 1, "events": [{"timeSeconds": 0, "operation": "Landed"}]}}]})");
  loadModel("animations/entry.json");
  animator->setSpeed(0);
  frames(10);
  EXPECT_TRUE(recorder->firings.empty());
  animator->setSpeed(1);
  frames(1);
  EXPECT_EQ(recorder->firings.size(), 1u);
}

const Freezer freezers[] = {
    {"SpeedZero", [](Animator& a) { a.setSpeed(0); }, [](Animator& a) { a.setSpeed(1); }},
    {"SwitchedOff", [](Animator& a) { a.setEnabled(false); }, [](Animator& a) { a.setEnabled(true); }},
    {"ObjectHidden", [](Animator& a) { a.object().setActive(false); }, [](Animator& a) { a.object().setActive(true); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, AnimatorFreeze, ::testing::ValuesIn(freezers),
                         [](const ::testing::TestParamInfo<Freezer>& c) { return std::string(c.param.name); });

// ---- look-up and faults at run time

TEST_F(AnimatorTest, TheFirstAnimatorOnOrBelowAnObjectIsOneLookUp) {
  assets.write("scenes/rig.json", R"({"objects": [{"name": "Player", "children": [
      {"name": "Hidden", "active": false, "components": [{"type": "Animator", "controller": "animations/runner.json"}]},
      {"name": "Model", "components": [{"type": "Animator", "controller": "animations/steps.json"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/rig.json")) << lastLine();
  Animator* found = findAnimator(*find("Player"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(&found->object(), find("Player/Model"));
  EXPECT_EQ(findAnimator(*find("Player/Model")), found);
}

TEST_F(AnimatorTest, UnknownNamesAndABadFileAtRunTimeAreLoggedOnceAndHarmless) {
  loadModel("animations/runner.json");
  engine->log().clearCaptured();
  animator->setBool("Jump", true);
  animator->setBool("Jump", true);
  animator->setBool("Punch", true);  // a trigger, not a bool
  EXPECT_FALSE(animator->getBool("Jump"));
  ASSERT_EQ(engine->log().captured().size(), 2u);
  EXPECT_NE(engine->log().captured()[0].find("object \"Model\""), std::string::npos);
  EXPECT_NE(engine->log().captured()[0].find("no parameter \"Jump\""), std::string::npos);
  EXPECT_NE(engine->log().captured()[1].find("\"Punch\" is not a bool"), std::string::npos);

  assets.write("animations/broken.json", R"({"defaultState": "A", "states": []})");
  engine->log().clearCaptured();
  animator->setController("animations/broken.json");
  EXPECT_FALSE(animator->ready());
  EXPECT_EQ(animator->currentState(), "");
  animator->setTrigger("Punch");
  frames(3);
  ASSERT_EQ(engine->log().captured().size(), 1u);
  EXPECT_NE(lastLine().find("assets/animations/broken.json:1:"), std::string::npos) << lastLine();
  EXPECT_NE(lastLine().find("states"), std::string::npos) << lastLine();
}

// ---- bad state machine files refuse the scene that names them

struct BadController {
  const char* name;
  const char* text;  // nullptr: no such file
  std::vector<const char*> fragments;  // besides the scene's location, object and field
};
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

class AnimatorRefusal : public AnimatorTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimatorRefusal, TheSceneIsRefusedNamingTheFileAndTheField) {
  const BadController& c = GetParam();
  if (c.text) assets.write("animations/bad.json", c.text);
  assets.write("scenes/bad.json", "{\"objects\": [{\"name\": \"Hero\", \"components\": [\n"
                                  "  {\"type\": \"Animator\", \"controller\": \"animations/bad.json\"}]}]}");
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  EXPECT_TRUE(world().roots().empty());  // nothing half-loaded
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  std::vector<const char*> fragments = {"assets/scenes/bad.json:2:", "object \"Hero\"", "Animator.controller"};
  fragments.insert(fragments.end(), c.fragments.begin(), c.fragments.end());
  for (const char* f : fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
}

const BadController badControllers[] = {
    {"MissingFile", nullptr, {"assets/animations/bad.json", "no such file"}},
    {"Syntax", "{\"defaultState\": \"A\",\n \"states\": [}", {"assets/animations/bad.json:2:"}},
    {"NoStates", "{\"defaultState\": \"A\"}", {"assets/animations/bad.json:1:1", "missing \"states\""}},
    {"UnknownKey", "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n \"speed\": 2}",
     {"assets/animations/bad.json:2:11", "unknown key \"speed\""}},
    {"NegativeLength", "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\":\n {\"lengthSeconds\": -1}}]}",
     {"assets/animations/bad.json:2:20", "states[0] \"A\".clip.lengthSeconds", "above 0", "got -1"}},
    {"LengthBeyondAFloat", "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\":\n {\"lengthSeconds\": 1e300}}]}",
     {"assets/animations/bad.json:2:20", "lengthSeconds", "a number of seconds above 0"}},
    {"EventAfterTheEnd",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"events\": [\n"
     " {\"timeSeconds\": 2, \"operation\": \"Step\"}]}}]}",
     {"assets/animations/bad.json:2:18", "states[0] \"A\".clip.events[0].timeSeconds", "within the clip"}},
    {"EventWithoutOperation",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"events\": [\n"
     " {\"timeSeconds\": 0.5}]}}]}",
     {"assets/animations/bad.json:2:", "events[0]", "missing \"operation\""}},
    {"UnknownDefaultState", "{\"defaultState\": \"B\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}]}",
     {"assets/animations/bad.json:1:", "defaultState", "no state \"B\""}},
    {"DuplicateState",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}},\n"
     " {\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}]}",
     {"assets/animations/bad.json:2:", "states[1] \"A\"", "a second state with this name"}},
    {"ParameterType", "{\"parameters\": [{\"name\": \"Run\",\n \"type\": \"number\"}], \"defaultState\": \"A\", \"states\": []}",
     {"assets/animations/bad.json:2:10", "parameters[0] \"Run\".type", "\"bool\" or \"trigger\""}},
    {"TransitionToNowhere",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n"
     " \"transitions\": [{\"from\": \"A\", \"to\": \"Z\", \"exitTime\": 1}]}",
     {"assets/animations/bad.json:2:", "transitions[0].to", "no state \"Z\""}},
    {"UnknownParameter",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n"
     " \"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": [{\"parameter\": \"Jump\", \"equals\": true}]}]}",
     {"assets/animations/bad.json:2:", "transitions[0].conditions[0].parameter", "no parameter \"Jump\""}},
    {"BoolWithoutValue",
     "{\"parameters\": [{\"name\": \"Run\", \"type\": \"bool\"}], \"defaultState\": \"A\",\n"
     " \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n"
     " \"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": [{\"parameter\": \"Run\"}]}]}",
     {"assets/animations/bad.json:3:", "transitions[0].conditions[0]", "missing \"equals\""}},
    {"TriggerWithValue",
     "{\"parameters\": [{\"name\": \"Hit\", \"type\": \"trigger\"}], \"defaultState\": \"A\",\n"
     " \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n"
     " \"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": [{\"parameter\": \"Hit\", \"equals\": true}]}]}",
     {"assets/animations/bad.json:3:", "conditions[0].equals", "is a trigger"}},
    {"TransitionWithoutCause",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1}}],\n"
     " \"transitions\": [{\"from\": \"A\", \"to\": \"A\"}]}",
     {"assets/animations/bad.json:2:", "transitions[0]", "needs \"conditions\", an \"exitTime\" or both"}},
    {"KeyOutOfOrder",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [\n"
     " {\"path\": \"Arm\", \"rotation\": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]}}]}",
     {"assets/animations/bad.json:2:", "tracks[0].rotation[1]", "must not go back"}},
    {"KeyWithAText",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [\n"
     " {\"path\": \"Arm\", \"rotation\": [[0, 0, 0, 0], [0.5, \"up\", 0, 0]]}]}}]}",
     {"assets/animations/bad.json:2:", "tracks[0].rotation[1]", "expected a key [time, x, y, z] of numbers"}},
    {"KeyBeyondAFloat",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [\n"
     " {\"path\": \"Arm\", \"rotation\": [[0, 0, -1e39, 0]]}]}}]}",
     {"assets/animations/bad.json:2:", "tracks[0].rotation[0]", "expected a key [time, x, y, z] of numbers"}},
    {"KeyOfThreeNumbers",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [\n"
     " {\"path\": \"Arm\", \"position\": [[0, 1, 2]]}]}}]}",
     {"assets/animations/bad.json:2:", "tracks[0].position[0]", "expected a key [time, x, y, z] of numbers"}},
    {"KeyAfterTheEnd",
     "{\"defaultState\": \"A\", \"states\": [{\"name\": \"A\", \"clip\": {\"lengthSeconds\": 1, \"tracks\": [\n"
     " {\"path\": \"Arm\", \"scale\": [[0, 1, 1, 1], [2, 1, 1, 1]]}]}}]}",
     {"assets/animations/bad.json:2:", "tracks[0].scale[1]", "a key time within the clip (0 to 1.0), got 2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorRefusal, ::testing::ValuesIn(badControllers),
                         [](const ::testing::TestParamInfo<BadController>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test

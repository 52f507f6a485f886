#pragma once
// The player character's model as the game places it: a copy of a theme's template with its
// Animator, an event probe on the animated object, and the recipes that lead its state
// machine to each state the way the game's operations set its parameters.

#include "engine/animation/animator.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/assets/game_assets_fixture.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace sr::test {

inline const char* const PlayerThemes[] = {"tenvar", "brakka"};
inline std::string playerTemplate(const std::string& theme) { return "templates/player_" + theme + ".json"; }
inline constexpr const char* PlayerController = "animations/player.json";
// Both themes in one model, as the levels place it.
inline constexpr const char* CombinedTemplate = "templates/player.json";

// Body points, below the model's root.
inline constexpr const char* HandR = "Pelvis/Spine/ShoulderR/ElbowR/HandR";
inline constexpr const char* HandL = "Pelvis/Spine/ShoulderL/ElbowL/HandL";
inline constexpr const char* FootR = "Pelvis/HipR/KneeR/FootR";
inline constexpr const char* FootL = "Pelvis/HipL/KneeL/FootL";
inline constexpr const char* Head = "Pelvis/Spine/Neck/Head";
inline constexpr const char* Sword = "Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword";

// Offers the operations the model's clips call and writes down each call with the state and
// the time into it at which it came.
class AnimationEventProbe : public Component {
 public:
  static constexpr const char* TypeName = "AnimationEventProbe";
  static void reflect(TypeBuilder<AnimationEventProbe>& t) {
    t.operation("Move", &AnimationEventProbe::move)
        .operation("Stop", &AnimationEventProbe::stop)
        .operation("Idle", &AnimationEventProbe::idle)
        .operation("ResetTimeScale", &AnimationEventProbe::resetTimeScale)
        .operation("PunchLeft", &AnimationEventProbe::punchLeft)
        .operation("PunchRight", &AnimationEventProbe::punchRight)
        .operation("FinalEnemyKick", &AnimationEventProbe::finalEnemyKick);
  }

  struct Call {
    std::string operation;
    std::string state;
    double stateSeconds;
  };
  std::vector<Call> calls;

  int count(const std::string& operation) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.operation == operation; }));
  }

 private:
  void record(const char* operation) {
    const Animator* animator = object().get<Animator>();
    calls.push_back({operation, animator->currentState(), animator->stateSeconds()});
  }
  void move() { record("Move"); }
  void stop() { record("Stop"); }
  void idle() { record("Idle"); }
  void resetTimeScale() { record("ResetTimeScale"); }
  void punchLeft() { record("PunchLeft"); }
  void punchRight() { record("PunchRight"); }
  void finalEnemyKick() { record("FinalEnemyKick"); }
};

// One step of driving the state machine, as the game's operations do it.
struct AnimationStep {
  enum Kind { SetBool, SetTrigger, Wait } kind;
  std::string name;
  bool value = true;
  double seconds = 0;
};
inline AnimationStep setBool(std::string name, bool value) { return {AnimationStep::SetBool, std::move(name), value, 0}; }
inline AnimationStep trigger(std::string name) { return {AnimationStep::SetTrigger, std::move(name), true, 0}; }
inline AnimationStep wait(double seconds) { return {AnimationStep::Wait, "", true, seconds}; }

// How the game gets the character into each state: the booleans as its animation operations
// set them (RunAnimation clears the others; IdleFightAnimation sets IdleFight alone), the
// triggers from the state they are meant for.
inline std::vector<AnimationStep> stepsToReach(const std::string& state) {
  const std::vector<AnimationStep> running{setBool("Run", true), wait(0.3)};
  const std::vector<AnimationStep> fighting{setBool("Run", true), wait(0.3), setBool("IdleFight", true), wait(0.5)};
  auto then = [](std::vector<AnimationStep> steps, std::initializer_list<AnimationStep> more) {
    steps.insert(steps.end(), more);
    return steps;
  };
  if (state == "Idle") return {};
  if (state == "Run") return {setBool("Run", true)};
  if (state == "IdleFight") return then(running, {setBool("IdleFight", true)});
  if (state == "RunWithMagic" || state == "RunWithTorch" || state == "SwordPos" || state == "Turnado")
    return then(running, {setBool("Run", false), setBool(state, true)});
  if (state == "PunchRight" || state == "PunchLeft" || state == "MmaKick") return then(fighting, {trigger(state)});
  for (const char* t : {"FireAttack", "SealedAttack", "ShadowCloneAttack", "Hit1", "Hit2", "Die"})
    if (state == t) return then(running, {trigger(state)});
  ADD_FAILURE() << "no recipe for state " << state;
  return {};
}

inline const char* const PlayerStates[] = {
    "Idle",       "Run",          "RunWithMagic",      "RunWithTorch", "SwordPos", "Turnado",
    "IdleFight",  "FireAttack",   "SealedAttack",      "ShadowCloneAttack",        "Hit1",
    "Hit2",       "Die",          "PunchRight",        "PunchLeft",    "MmaKick"};

struct DrawnPart {
  const Mesh* mesh;
  const Material* material;
  Vec3 position;
};

// The drawn parts below `root` that are shown, by their path below it with the theme groups
// ("Tenvar", "Brakka") left out, so the combined model's parts line up with a theme's model.
inline std::map<std::string, DrawnPart> shownParts(const Object& root) {
  std::map<std::string, DrawnPart> out;
  const std::string prefix = root.path() + "/";
  for (MeshRenderer* r : root.getAllInChildren<MeshRenderer>(true)) {
    if (!r->object().activeInHierarchy()) continue;
    std::string path = r->object().path().substr(prefix.size());
    for (const std::string group : {"Tenvar/", "Brakka/"})
      for (std::size_t at; (at = path.find(group)) != std::string::npos;) path.erase(at, group.size());
    out[path] = DrawnPart{r->mesh().get(), r->material().get(), r->object().position()};
  }
  return out;
}

// The lowest and highest world points of what is drawn, from the last presented frame.
struct VerticalExtent {
  float lowest = std::numeric_limits<float>::max();
  float highest = std::numeric_limits<float>::lowest();
};

class PlayerModelTest : public GameAssetsTest {
 protected:
  // Copies the theme's model, puts an event probe on its animated object and lets the
  // animator start (it plays from the frame after its copy).
  void place(const std::string& theme = "tenvar") {
    model = copyTemplate(playerTemplate(theme));
    ASSERT_NE(model, nullptr);
    // A camera far enough in front that every part of every pose is in its view, so a frame
    // draws the whole model.
    if (!engine.world().find("Viewer")) {
      Object& viewer = engine.world().create("Viewer");
      viewer.setPosition({0, 1, 10});
      viewer.setEulerAngles({0, 180, 0});
      viewer.add<Camera>();
    }
    animator = model->get<Animator>();
    ASSERT_NE(animator, nullptr);
    events = &model->add<AnimationEventProbe>();
    frames(1);
    ASSERT_TRUE(animator->ready()) << loggedLines("Animator");
  }

  void run(const std::vector<AnimationStep>& steps) {
    for (const AnimationStep& s : steps) {
      switch (s.kind) {
        case AnimationStep::SetBool: animator->setBool(s.name, s.value); break;
        case AnimationStep::SetTrigger: animator->setTrigger(s.name); break;
        case AnimationStep::Wait: seconds(s.seconds); break;
      }
    }
  }

  // Runs the steps that lead to `state`, then one frame for the animation stage to act.
  void reach(const std::string& state) {
    run(stepsToReach(state));
    frames(1);
  }

  Vec3 point(const char* path) const { return model->find(path)->position(); }

  const AnimationController& controller() {
    std::string error;
    const AnimationController* c = engine.animation().controller(PlayerController, error);
    EXPECT_NE(c, nullptr) << error;
    return *c;
  }
  const AnimationClip& clipOf(const std::string& state) {
    const AnimationController& c = controller();
    return c.states.at(static_cast<std::size_t>(c.findState(state))).clip;
  }

  VerticalExtent drawnExtent() {
    VerticalExtent e;
    const RenderFrame& frame = engine.render().lastFrame();
    for (const DrawBatch& b : frame.batches)
      for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
        const Mat4& m = frame.instanceTransforms[b.firstInstance + i];
        for (const Vertex& v : b.mesh->vertices) {
          const float y = m.transformPoint(v.position).y;
          e.lowest = std::min(e.lowest, y);
          e.highest = std::max(e.highest, y);
        }
      }
    return e;
  }

  Object* model = nullptr;
  Animator* animator = nullptr;
  AnimationEventProbe* events = nullptr;
};

}  // namespace sr::test

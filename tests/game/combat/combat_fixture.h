/*
 * Writes a complete level as JSON assets, loads it through the engine's scene loader and then
 * plays it from outside. Options flow into the scene text, the load builds the objects, and
 * helpers afterwards find them by path. The movement helpers set positions and let a frame's
 * physics raise the trigger contacts, while sign presses go through the pointer and the UI. A test
 * therefore loads first, passes a door if it needs an ability, reaches the group and only then
 * presses signs. Paths in the JSON and in the helpers must agree, as they are matched as plain
 * text.
 */
#pragma once
// A level as an encounter needs it: the managers (game, attack, HUD, time scaler, ability
// registry, door table, agent spawner), a HUD with the hint button (its timer image, the hint,
// correct and false images) and both themes' sign buttons, the runner rig with the Tenvar
// character (its effects and sword), a door group of two doors and a post 20 m ahead, an enemy
// group of three real enemies 60 m ahead, and optionally a gate 40 m ahead. The agent
// template is a small one written here: the clone and agent components, a navigation agent,
// a trigger box, tagged "PlayerClone".
//
// The container stands still until a test moves it (runner speed 0 unless `runnerSpeed`), so
// each test walks the character into what it needs.

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_text.h"
#include "game/combat/agent_spawner.h"
#include "game/combat/door.h"
#include "game/combat/door_manager.h"
#include "game/combat/enemies_parent.h"
#include "game/combat/enemy.h"
#include "tests/game/player/player_fixture.h"

#include <string>

namespace sr::test {

// Enemy paths are built from this, so it must equal the name the scene text gives the group
// object.
inline constexpr const char* GroupPath = "Group";

// Tests fill this with designated initializers, which must follow declaration order; moving a
// field can stop callers from compiling.
struct CombatLevel {
  // Picks the theme through GameManager. The character template stays the Tenvar one whatever is
  // set here.
  std::string gameName = "Tenvar";
  // A test that needs the container to stay where it is put passes 0.
  float runnerSpeed = 20;
  bool gate = false;
  int clones = 0;  // agents under the agent parent at the start
  // Raw JSON spliced in after the last root object, so a non-empty value has to start with a
  // comma.
  std::string extraObjects{};
};

// Nothing is loaded in this class's own code: each test, or a derived SetUp(), calls
// loadCombatLevel() before using the helpers.
class CombatTest : public PlayerTest {
 protected:
  using Options = CombatLevel;

  // Builds one theme's panel with three buttons, each sending its own number to the managers. Both
  // panels use the numbers 1 to 3, so a press finds the right button only while a single panel is
  // visible. The x offsets are -300, 0 and 300, which leaves 60 between buttons 240 wide.
  static std::string signButtons(const std::string& name) {
    std::string children;
    for (int n = 1; n <= 3; ++n)
      children += std::string(n > 1 ? ", " : "") + R"({"name": "Sign)" + std::to_string(n) + R"(", "components": [
          {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "position": [)" +
                  std::to_string((n - 2) * 300) + R"(, 300], "size": [240, 240]},
          {"type": "Image"}, {"type": "Button", "operation": "AttackButton", "argument": )" + std::to_string(n) +
                  R"(, "target": "Managers"}]})";
    return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
        "children": [)" + children + "]}";
  }

  // Enemy 1, 2 and 3 stand at x -2, 0 and 2, turned by 180 degrees to face the approaching
  // character. Layer 8 has to match the attack manager's `hitLayer`.
  static std::string realEnemy(int n) {
    // The component looks up its model by full path from the root, so the parent's name has to be
    // part of it.
    const std::string path = std::string(GroupPath) + "/Enemy " + std::to_string(n);
    return R"({"name": "Enemy )" + std::to_string(n) + R"(", "tag": "Enemy", "layer": 8, "position": [)" +
           std::to_string(2 * n - 4) + R"(, 0, 0], "rotation": [0, 180, 0], "components": [
          {"type": "Enemy", "animator": ")" + path + R"(/Model", "body": ")" + path + R"(/Model",
           "sealedMaterial": ["materials/sealed.json"]},
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.8, 2, 0.8]},
          {"type": "PhysicsBody"}],
        "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "animations/enemy.json"}],
          "children": [{"name": "Torso", "position": [0, 1, 0], "components": [
            {"type": "MeshRenderer", "mesh": "box", "material": "materials/enemy.json"}]}]}]})";
  }

  // Only writes files, so it must run before the scene is loaded. The order of the writes does not
  // matter, but each path named in the scene or a template needs its file by then.
  void writeCombatLevel(const Options& o) {
    copySourceAssets({"animations/player.json", "templates/player_tenvar.json", "meshes/player", "materials/player"});
    // Looping keeps an emitter running once started, so a test can still see it emitting some
    // frames later. The puff below is a single burst instead.
    assets.write("effects/spark.json", R"({"loop": true, "ratePerSecond": 20, "lifetimeSeconds": 0.5, "speed": 1, "size": 0.1})");
    assets.write("effects/puff.json", R"({"bursts": [{"timeSeconds": 0, "count": 5}], "lifetimeSeconds": 0.3, "speed": 2, "size": 0.2})");
    // Tests count kill effects by this root name, "Kill".
    assets.write("templates/kill.json", R"({"name": "Kill", "components": [{"type": "ParticleEmitter", "effect": "effects/puff.json"}]})");
    assets.write("templates/door_image.json", R"({"name": "Picture", "position": [0, 0.5, 0], "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "materials/enemy.json"}]})");
    assets.write("materials/enemy.json", R"({"color": "#c02020"})");
    assets.write("materials/sealed.json", R"({"color": "#808080"})");
    // There is no way back from Run to Idle, and the clips have no tracks: tests can read states
    // and speeds, but no pose changes.
    assets.write("animations/enemy.json", R"({"parameters": [{"name": "Run", "type": "bool"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": {"lengthSeconds": 1, "loop": true, "tracks": []}},
                   {"name": "Run", "clip": {"lengthSeconds": 0.5, "loop": true, "tracks": []}}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "equals": true}]}]})");
    // Both themes spawn from this template. Its component paths start at the root's name, "Agent",
    // so renaming the root means changing them too. It uses the player's controller, which is
    // where the "Run" and "Idle" parameters come from.
    assets.write("templates/agent.json", R"({"name": "Agent", "tag": "PlayerClone", "components": [
        {"type": "ShadowCloneAgent"}, {"type": "PlayerClone", "animator": "Agent", "fireVFX": "Agent/Fire"},
        {"type": "Animator", "controller": "animations/player.json"},
        {"type": "NavigationAgent", "speed": 20},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.6, 1.8, 0.6]}],
       "children": [{"name": "Fire", "components": [{"type": "ParticleEmitter", "effect": "effects/spark.json",
          "playOnShow": false, "removeWhenDone": "never"}]}]})");
    // Stays silent until played, and is kept when done so that it can play again. Tests check
    // these with isEmitting().
    const std::string effect = R"("components": [{"type": "ParticleEmitter", "effect": "effects/spark.json",
        "playOnShow": false, "removeWhenDone": "never"}])";
    // Starts as an inactive object and has no `playOnShow` override. Fire and Rasengan use it, and
    // tests check them by visibility.
    const std::string shownEffect = R"("active": false, "components": [{"type": "ParticleEmitter",
        "effect": "effects/spark.json", "removeWhenDone": "never"}])";
    const std::string p = PlayerPath;
    std::string clones;
    // Commas go only between entries; with no clones the agent parent gets an empty list.
    for (int i = 1; i <= o.clones; ++i) clones += (i > 1 ? ", " : "") + clone("Clone " + std::to_string(i));
    // Carries its own leading comma, so that leaving the gate out still gives valid JSON. The box
    // spans z 39.7 to 40.3.
    const std::string gate = o.gate ? R"(, {"name": "Gate", "position": [0, 0, 40], "components": [{"type": "Gate"},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [16, 3, 0.6]}]})"
                                    : "";
    // The doors' boxes cover x -3.5 to -0.5 and 0.5 to 3.5, so a character at x 0 with radius 0.35
    // passes between them and takes neither. The door table lists only Fire and Rasengan; a door
    // of another ability has no entry.
    assets.write("scenes/level.json", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "GameManager", "gameName": ")" + o.gameName + R"(", "enemyKillVFX": {"template": "templates/kill.json"}},
        {"type": "AttackManager", "hintButton": "Canvas/Hint", "hintButtonHintImage": "Canvas/Hint/Sign",
         "hintButtonCorrectImage": "Canvas/Hint/Correct", "hintButtonFalseImage": "Canvas/Hint/False",
         "tenvarAttackButtons": "Canvas/TenvarSigns", "brakkaAttackButtons": "Canvas/BrakkaSigns", "hitLayer": [8]},
        {"type": "UIManager", "failedPanel": "Canvas/FailedPanel", "finalEnemyPanel": "Canvas/FinalEnemyPanel",
         "tenvarHand1": "t1", "tenvarHand2": "t2", "tenvarHand3": "t3",
         "brakkaHand1": "b1", "brakkaHand2": "b2", "brakkaHand3": "b3", "unknownHand": "unknown",
         "healtGradient": {"keys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#00ff00"}]}},
        {"type": "TimeScaler"}, {"type": "AbilityManger"},
        {"type": "DoorManager", "types": ["Fire", "Rasengan"], "doorUIs": [
          {"title": "Fire", "Image": {"template": "templates/door_image.json"}},
          {"title": "Rasengan", "Image": {"template": "templates/door_image.json"}}]},
        {"type": "AgentSpawner", "tenvarAgentTemplate": {"template": "templates/agent.json"},
         "brakkaAgentTemplate": {"template": "templates/agent.json"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "FailedPanel"}, {"name": "FinalEnemyPanel"},
        {"name": "Hint", "components": [{"type": "UiRect", "size": [200, 200]},
          {"type": "Image", "imageType": "Filled", "fillMethod": "Radial"},
          {"type": "Button", "operation": "", "interactable": false}],
         "children": [
          {"name": "Sign", "components": [{"type": "UiRect"}, {"type": "Image"}]},
          {"name": "Correct", "scale": [0, 0, 0], "components": [{"type": "UiRect"}, {"type": "Image"}]},
          {"name": "False", "scale": [0, 0, 0], "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
        )" + signButtons("TenvarSigns") + ", " + signButtons("BrakkaSigns") + R"(]},
      {"name": "Container", "components": [{"type": "RunnerAutoMove", "speed": )" + std::to_string(o.runnerSpeed) + R"(},
                                           {"type": "MainContainer", "agentParent": "Container/Agents"}],
       "children": [
        {"name": "Steering", "children": [
          {"template": "templates/player_tenvar.json", "name": "Player", "tag": "Player",
           "components": [
             {"type": "Player", "animator": ")" + p + R"(", "sword": ")" + ModelSword + R"(",
              "rightHandTransform": ")" + ModelHandR + R"(", "leftHandTransform": ")" + ModelHandL + R"(",
              "fireVFX": ")" + p + R"(/Fire", "rasenganVFX": ")" + p + R"(/Rasengan",
              "turnadoVFX": ")" + p + R"(/Turnado", "swordRotateVFX": ")" + p + R"(/SwordRotate",
              "swordAttack1VFX": ")" + p + R"(/SwordAttack1", "rasenganShurikenVFX": ")" + p + R"(/Shuriken",
              "shadowCloneVFX": ")" + p + R"(/ShadowClone", "addAbilityVFX": ")" + p + R"(/AddAbility"},
             {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}],
           "children": [
             {"name": "Fire", )" + shownEffect + R"(}, {"name": "Rasengan", )" + shownEffect + R"(},
             {"name": "Turnado", )" + effect + R"(}, {"name": "SwordRotate", )" + effect + R"(},
             {"name": "SwordAttack1", )" + effect + R"(}, {"name": "Shuriken", )" + effect + R"(},
             {"name": "ShadowClone", )" + effect + R"(}, {"name": "AddAbility", )" + effect + R"(}]}]},
        {"name": "Agents", "children": [)" + clones + R"(]}]},
      {"name": "Doors", "position": [0, 0, 20], "children": [
        {"name": "FireDoor", "position": [-2, 0, 0], "components": [
          {"type": "Door", "abilityType": "Fire", "doorUITransform": "Doors/FireDoor/Sign"},
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [3, 3, 0.4]}],
         "children": [{"name": "Sign", "position": [0, 3.5, 0], "children": [
           {"name": "Label", "components": [{"type": "WorldText"}]}]}]},
        {"name": "RasenganDoor", "position": [2, 0, 0], "components": [
          {"type": "Door", "abilityType": "Rasengan", "doorUITransform": "Doors/RasenganDoor/Sign"},
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [3, 3, 0.4]}],
         "children": [{"name": "Sign", "position": [0, 3.5, 0], "children": [
           {"name": "Label", "components": [{"type": "WorldText"}]}]}]},
        {"name": "Post", "components": [{"type": "BoxCollider", "size": [0.2, 3, 0.2]}]}]},
      {"name": "Group", "position": [0, 0, 60], "components": [{"type": "EnemiesParent"},
         {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [16, 2, 8]}],
       "children": [)" + realEnemy(1) + ", " + realEnemy(2) + ", " + realEnemy(3) + R"(]})" +
                                               gate + o.extraObjects + "]}");
  }

  void loadCombatLevel() { loadCombatLevel(Options()); }
  // A failed ASSERT returns from this function only, so the calling test still goes on. One frame
  // runs before the test takes over.
  void loadCombatLevel(const Options& o) {
    writeCombatLevel(o);
    ASSERT_TRUE(engine->scenes().loadFile("scenes/level.json")) << lastLog();
    frames(1);
  }

  // Moves the container (with the character) to world z `z` and runs the frame whose
  // physics step sees the move.
  void containerTo(float z) {
    Object& c = *find("Container");
    // Keeps x and y; the sideways place belongs to the steering child and survives the move.
    const Vec3 at = c.position();
    c.setPosition({at.x, at.y, z});
    frames(1);
  }
  // Places the character sideways at `x` within the steering (as the steering would).
  void steerTo(float x) { find("Container/Steering")->setLocalPosition({x, 0, 0}); }

  // Through the door at x (-2: Fire, 2: Rasengan) and on into the group's volume.
  void takeDoor(float x) {
    // Steering comes first, because the frame inside containerTo() is the one that meets the door.
    // The return to x 0 runs no frame, and the character is still at the doors afterwards: going
    // on to the group takes reachGroup().
    steerTo(x);
    containerTo(20);
    steerTo(0);
  }
  // Into the group's volume, and the next frame, whose update sets the first step's hint.
  void reachGroup() {
    // The volume spans z 56 to 64, so 57 is inside it, yet short of the enemies, whose boxes begin
    // at 59.6.
    containerTo(60 - 3);
    frames(1);
  }

  void press(int sign) { tapButtonNumbered(sign); }
  // Presses as a user would, at the button's place on screen, so a hidden button cannot be
  // pressed. Each tap costs one frame, which also drains the running hint timer.
  void tapButtonNumbered(int sign) {
    const OperationArgument arg{sign};
    Button* button = engine->ui().findVisibleButton("AttackButton", &arg);
    // Stops here before the null button is used; the caller continues with the failure recorded.
    ASSERT_NE(button, nullptr) << "no visible sign button " << sign;
    const Vec2 at = button->object().get<UiRect>()->screenRect().center();
    // Press and release share one point with no frame between them, which makes a tap and not a
    // hold or a drag.
    engine->pointer().setPointer(true, at);
    engine->pointer().setPointer(false, at);
    frames(1);
  }

  game::AbilityManger* registry() { return game::AbilityManger::instance(*engine); }
  // `n` counts from 1. The result can be null once that enemy is gone, so check it before use.
  game::Enemy* enemy(int n) { return probe<game::Enemy>(std::string(GroupPath) + "/Enemy " + std::to_string(n)); }
  Image* image(const std::string& path) { return probe<Image>("Canvas/" + path); }
  // Looks at top-level objects only and does not search children; empty slots in the root list are
  // skipped.
  int countRoots(const std::string& name) {
    int n = 0;
    for (Object* r : world().roots())
      if (r && r->name() == name) ++n;
    return n;
  }
};

}  // namespace sr::test

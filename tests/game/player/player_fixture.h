#pragma once
// A level as the player character meets it: the managers (game, attack, HUD, time scaler),
// a HUD with the failed panel and the encounter's buttons, the container with its runner and
// steering object carrying the character (the Tenvar model with Player and
// PlayerAnimationScript and its capsule collider on its root, its effects and sword), two
// clones under the agent parent, and an enemy group of three, 60 m ahead, whose members
// record their Kill. The model's assets
// are the game's own, copied in; the rest is written here.

#include "engine/animation/animator.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/ability_manger.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemy.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"
#include "game/player/player.h"
#include "game/player/player_clone.h"
#include "game/register_game_types.h"
#include "game/ui/audio_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/support/engine_fixture.h"

#include <filesystem>
#include <utility>
#include <string>
#include <vector>

namespace sr::test {

// Stands in for an enemy: Kill writes down the call and removes the enemy, as a real one's
// death does in the end.
class KillRecorder : public Component {
 public:
  static constexpr const char* TypeName = "KillRecorder";
  static std::vector<std::string>& killed() {
    static std::vector<std::string> names;
    return names;
  }
  // After the physics stage: an Enemy's kill() switches its collider off, which neither the
  // death's removal nor a plain contact does.
  void afterUpdate() override {
    const BoxCollider* box = get<BoxCollider>();
    if (recorded_ || !box || box->enabled()) return;
    recorded_ = true;
    killed().push_back(object().name());
  }

 private:
  bool recorded_ = false;
};

// Stands in for a track object that reacts to the character's tag: counts the colliders
// tagged "Player" that enter its trigger.
class PlayerTouchCounter : public Component {
 public:
  static constexpr const char* TypeName = "PlayerTouchCounter";
  int touches = 0;
  void onTriggerEnter(Collider& other) override {
    if (other.object().compareTag("Player")) ++touches;
  }
};

inline constexpr const char* PlayerPath = "Container/Steering/Player";
inline constexpr const char* ModelHandR = "Container/Steering/Player/Pelvis/Spine/ShoulderR/ElbowR/HandR";
inline constexpr const char* ModelHandL = "Container/Steering/Player/Pelvis/Spine/ShoulderL/ElbowL/HandL";
inline constexpr const char* ModelSword = "Container/Steering/Player/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword";

class PlayerTest : public EngineTest {
 protected:
  PlayerTest() {
    game::registerGameTypes(engine->registry());
    engine->registry().add<KillRecorder>();
    engine->registry().add<PlayerTouchCounter>();
    KillRecorder::killed().clear();
  }

  // Copies the game's own asset files or folders at `paths` into the test's assets.
  void copySourceAssets(std::initializer_list<const char*> paths) {
    const std::filesystem::path source = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets";
    for (const char* p : paths) {
      std::filesystem::create_directories((assets.path() / p).parent_path());
      std::filesystem::copy(source / p, assets.path() / p,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
  }

  // A clone as the agents carry one: the model with PlayerClone, its five effects and sword.
  static std::string clone(const std::string& name) {
    const std::string path = "Container/Agents/" + name;
    const std::pair<const char*, const char*> effects[] = {{"fireVFX", "Fire"},
                                                           {"rasenganVFX", "Rasengan"},
                                                           {"turnadoVFX", "Turnado"},
                                                           {"swordLightningVFX", "SwordLightning"},
                                                           {"swordRotateVFX", "SwordRotate"}};
    std::string fields, children;
    for (const auto& [field, child] : effects) {
      fields += std::string(", \"") + field + "\": \"" + path + "/" + child + "\"";
      children += std::string(children.empty() ? "" : ", ") + R"({"name": ")" + child + R"(", "components": [
          {"type": "ParticleEmitter", "effect": "effects/spark.json", "playOnShow": false, "removeWhenDone": "never"}]})";
    }
    return R"({"template": "templates/player_tenvar.json", "name": ")" + name + R"(", "tag": "PlayerClone",
        "components": [{"type": "PlayerClone", "animator": ")" + path + R"(", "sword": ")" + path +
           R"(/Pelvis/Spine/ShoulderR/ElbowR/HandR/Sword")" + fields + R"(}],
        "children": [)" + children + "]}";
  }

  // A member of the enemy group, 2 m apart along x, with a trigger box that the character's
  // capsule meets when the enemy is brought to it, and a recorder of its kill.
  static std::string enemy(int n) {
    return R"({"name": "Enemy )" + std::to_string(n) + R"(", "tag": "Enemy", "position": [)" +
           std::to_string(2 * n - 4) + R"(, 0, 0], "components": [{"type": "Enemy"}, {"type": "KillRecorder"},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [0.8, 2, 0.8]}]})";
  }

  // `extraObjects`: more top-level objects, each a JSON object text with a leading comma;
  // `steering`: the components of the steering object, a JSON list's inside.
  void writeLevel(const std::string& extraObjects = "", const std::string& steering = "") {
    copySourceAssets({"animations/player.json", "templates/player_tenvar.json", "meshes/player", "materials/player"});
    assets.write("effects/spark.json", R"({"loop": true, "ratePerSecond": 20, "lifetimeSeconds": 0.5,
        "speed": 1, "size": 0.1})");
    assets.write("effects/hit.json", R"({"bursts": [{"timeSeconds": 0, "count": 5}], "lifetimeSeconds": 0.3,
        "speed": 2, "size": 0.2})");
    assets.write("templates/fight_hit.json", R"({"name": "FightHit", "components": [
        {"type": "ParticleEmitter", "effect": "effects/hit.json"}]})");
    assets.write("sounds/punch.json", R"({"layers": [{"wave": "sine", "pitch": 120, "durationSeconds": 0.1}]})");
    const std::string effect = R"("components": [{"type": "ParticleEmitter", "effect": "effects/spark.json",
        "playOnShow": false, "removeWhenDone": "never"}])";
    const std::string shownEffect = R"("active": false, "components": [{"type": "ParticleEmitter",
        "effect": "effects/spark.json", "removeWhenDone": "never"}])";
    const std::string p = PlayerPath;
    assets.write("scenes/level.json", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "GameManager", "gameName": "Tenvar"},
        {"type": "AttackManager", "hintButton": "Canvas/Hint", "tenvarAttackButtons": "Canvas/TenvarSigns",
         "brakkaAttackButtons": "Canvas/BrakkaSigns"},
        {"type": "UIManager", "failedPanel": "Canvas/FailedPanel", "finalEnemyPanel": "Canvas/FinalEnemyPanel",
         "fightVFX": {"template": "templates/fight_hit.json"}},
        {"type": "TimeScaler"}, {"type": "AbilityManger"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "FailedPanel"}, {"name": "FinalEnemyPanel"},
        {"name": "Hint", "components": [{"type": "UiRect"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0.4},
          {"type": "Button", "operation": "Hint"}]},
        {"name": "TenvarSigns"}, {"name": "BrakkaSigns"}]},
      {"name": "Container", "components": [{"type": "RunnerAutoMove", "speed": 20},
                                           {"type": "MainContainer", "agentParent": "Container/Agents"}],
       "children": [
        {"name": "Steering", "components": [)" + steering + R"(], "children": [
          {"template": "templates/player_tenvar.json", "name": "Player", "tag": "Player",
           "components": [
             {"type": "Player", "animator": ")" + p + R"(", "sword": ")" + ModelSword + R"(",
              "rightHandTransform": ")" + ModelHandR + R"(", "leftHandTransform": ")" + ModelHandL + R"(",
              "fireVFX": ")" + p + R"(/Fire", "rasenganVFX": ")" + p + R"(/Rasengan",
              "turnadoVFX": ")" + p + R"(/Turnado", "swordRotateVFX": ")" + p + R"(/SwordRotate",
              "swordAttack1VFX": ")" + p + R"(/SwordAttack1", "rasenganShurikenVFX": ")" + p + R"(/Shuriken",
              "shadowCloneVFX": ")" + p + R"(/ShadowClone", "addAbilityVFX": ")" + p + R"(/AddAbility"},
             {"type": "PlayerAnimationScript"},
             {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}],
           "children": [
             {"name": "Fire", )" + shownEffect + R"(}, {"name": "Rasengan", )" + shownEffect + R"(},
             {"name": "Turnado", )" + effect + R"(}, {"name": "SwordRotate", )" + effect + R"(},
             {"name": "SwordAttack1", )" + effect + R"(}, {"name": "Shuriken", )" + effect + R"(},
             {"name": "ShadowClone", )" + effect + R"(}, {"name": "AddAbility", )" + effect + R"(}]}]},
        {"name": "Agents", "children": [)" + clone("Clone 1") + ", " + clone("Clone 2") + R"(]}]},
      {"name": "Group", "position": [0, 0, 60], "children": [)" + enemy(1) + ", " + enemy(2) + ", " + enemy(3) + R"(]})" +
                                               extraObjects + "]}");
  }

  // Loads the level and runs its first frame.
  void loadLevel(const std::string& extraObjects = "", const std::string& steering = "") {
    writeLevel(extraObjects, steering);
    ASSERT_TRUE(engine->scenes().loadFile("scenes/level.json")) << lastLog();
    frames(1);
  }
  std::string lastLog() { return engine->log().captured().empty() ? "" : engine->log().captured().back(); }

  // As an encounter with the group begins (what the attack manager's EnterSlowMotion does
  // for the player's part): the group is current, slow motion on, the buttons shown. The
  // timer is held still, so the player's part is seen without the attack manager's timeout.
  void enterEncounter() {
    attack()->hintProgressSpeed = 0;
    attack()->enemiesParent = find("Group");
    attack()->inSlowMotion = true;
    player()->isAttacking = false;
    attack()->activeAttackButtons(true);
    game::TimeScaler::instance(*engine)->scaleDown();
  }

  game::Player* player() { return game::Player::instance(*engine); }
  game::GameManager* manager() { return game::GameManager::instance(*engine); }
  game::AttackManager* attack() { return game::AttackManager::instance(*engine); }
  game::MainContainer* container() { return game::MainContainer::instance(*engine); }
  game::RunnerAutoMove* autoMove() { return probe<game::RunnerAutoMove>("Container"); }
  Animator* playerAnimator() { return probe<Animator>(PlayerPath); }
  Animator* cloneAnimator(int n) { return probe<Animator>("Container/Agents/Clone " + std::to_string(n)); }
  ParticleEmitter* effect(const std::string& name) { return probe<ParticleEmitter>(std::string(PlayerPath) + "/" + name); }
  bool shown(const std::string& path) {
    Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  int agentCount() { return find("Container/Agents")->childCount(); }
  int groupCount() { return find("Group") ? find("Group")->childCount() : -1; }
};

}  // namespace sr::test

#include "app/run_summary.h"

#include "app/state_hash.h"
#include "engine/runtime/engine.h"
#include "engine/math/scalar.h"
#include "game/combat/ability_manger.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/core/store_keys.h"
#include "game/movement/main_container.h"
#include "game/player/player.h"
#include "game/track/wall.h"

#include <cmath>
#include <fstream>

namespace sr::app {
namespace {

// Rounded to a millimetre and a hundredth of a degree: enough to check a path, and the
// summary reads the same on every machine that runs the same frames.
double rounded(float value, double perUnit) { return std::round(static_cast<double>(value) * perUnit) / perUnit; }

nlohmann::json placeOf(const Object& object) {
  const Vec3 p = object.position();
  return {{"x", rounded(p.x, 1e3)}, {"y", rounded(p.y, 1e3)}, {"z", rounded(p.z, 1e3)}};
}

}  // namespace

nlohmann::json makeRunSummary(Engine& engine, const RunFacts& facts) {
  nlohmann::json s = nlohmann::json::object();
  s["scene"] = engine.scenes().activeIndex();
  const game::GameManager* manager = game::GameManager::instance(engine);
  s["level"] = manager ? nlohmann::json(manager->currentLevel()) : nlohmann::json(nullptr);
  s["gems"] = manager ? nlohmann::json(manager->gemAmount()) : nlohmann::json(nullptr);
  s["levelGems"] = manager ? nlohmann::json(manager->currentLevelGainedGem) : nlohmann::json(nullptr);
  // The track's figures of this level: every gem taken counts one in the level's count.
  s["gemsCollected"] = manager ? nlohmann::json(manager->currentLevelGainedGem) : nlohmann::json(nullptr);
  s["wallsOpened"] = manager ? nlohmann::json(game::Wall::openedCount(engine.world())) : nlohmann::json(nullptr);
  // The kick level lives in the store; the attack manager reads it from there too.
  s["kickLevel"] = engine.store().getInt(game::StoreKeys::KickLevel, game::StoreKeys::KickLevelDefault);
  s["frames"] = engine.clock().frameCount();
  s["gameTime"] = engine.clock().gameTime();
  s["levelsWon"] = facts.levelsWon;
  s["levelsFailed"] = facts.levelsFailed;
  s["playerKilled"] = manager ? nlohmann::json(manager->playerKilled) : nlohmann::json(nullptr);
  s["theme"] = manager ? nlohmann::json(game::gameNameText(manager->gameName)) : nlohmann::json(nullptr);
  // Where the character and the container stand; the character's yaw as a signed angle, so
  // steering left reads negative.
  if (const game::Player* player = game::Player::instance(engine)) {
    nlohmann::json place = placeOf(player->object());
    place["yaw"] = rounded(deltaAngle(0, player->object().eulerAngles().y), 1e2);
    s["player"] = place;
  } else {
    s["player"] = nullptr;
  }
  const game::MainContainer* container = game::MainContainer::instance(engine);
  s["container"] = container ? placeOf(container->object()) : nlohmann::json(nullptr);
  // The combat: the gained abilities by name, oldest first; the live agents; the kills; how
  // the encounters went.
  const game::AbilityManger* registry = game::AbilityManger::instance(engine);
  nlohmann::json abilities = nlohmann::json::array();
  if (registry)
    for (game::AbilityManger::AbilityType a : registry->currentAbilities) abilities.push_back(game::abilityTypeName(a));
  s["abilities"] = registry ? abilities : nlohmann::json(nullptr);
  const Object* agents = container ? container->agentParent.get() : nullptr;
  s["agents"] = agents ? nlohmann::json(agents->childCount()) : nlohmann::json(nullptr);
  const game::AttackManager* attack = game::AttackManager::instance(engine);
  s["enemiesKilled"] = attack ? nlohmann::json(attack->enemiesKilled) : nlohmann::json(nullptr);
  s["encounters"] = attack ? nlohmann::json{{"started", attack->encounters.started},
                                            {"won", attack->encounters.won},
                                            {"timedOut", attack->encounters.timedOut}}
                           : nlohmann::json(nullptr);
  nlohmann::json store = nlohmann::json::object();
  for (const auto& [key, value] : engine.store().entries()) store[key] = value;
  s["store"] = store;
  s["stateHash"] = hashText(facts.stateHash);
  return s;
}

bool writeRunSummary(const nlohmann::json& summary, const std::string& path, std::string* error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (out) out << summary.dump(2) << '\n';
  if (!out) {
    if (error) *error = "cannot write the summary to \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace sr::app

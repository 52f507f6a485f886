// A frame of an encounter's aftermath on the shipped assets: 100 shadow-clone agents (the
// Tenvar agent template) riding with the runner and playing their fire effect, a group of 20
// enemies (the enemy template) running at the character with their chase clip, the
// character itself. Reported: time per engine frame, heap allocations per frame, live
// particles. The enemies are put back 400 m ahead whenever they come within 100 m, so the
// scene stays the same however many frames run.
#include "engine/runtime/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "game/combat/agent_spawner.h"
#include "game/combat/attack_manager.h"
#include "game/combat/enemies_parent.h"
#include "game/combat/enemy.h"
#include "game/core/game_manager.h"
#include "game/movement/main_container.h"
#include "game/combat/time_scaler.h"
#include "game/movement/runner_auto_move.h"
#include "game/player/player.h"
#include "game/register_game_types.h"
#include "bench/support/allocation_counter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>


namespace sr {
namespace {

const std::string Assets = std::string(SIGNRUNNER_SOURCE_DIR) + "/assets";
constexpr float EnemyStartZ = 400;

struct Aftermath {
  Aftermath(int agentCount, int enemyCount) {
    engine.log().useStream(discard);
    game::registerGameTypes(engine.registry());
    std::string error;
    Object* model = engine.templates().prototype("templates/player_tenvar.json", &error);
    Object* agent = engine.templates().prototype("templates/agent_tenvar.json", &error);
    Object* enemy = engine.templates().prototype("templates/enemy.json", &error);
    Object* kill = engine.templates().prototype("templates/effects/enemy_kill.json", &error);
    if (!model || !agent || !enemy || !kill) {
      failure = error;
      return;
    }
    Object& managers = engine.world().create("Managers");
    managers.add<game::GameManager>().enemyKillVFX = kill;
    managers.add<game::TimeScaler>();
    managers.add<game::AttackManager>();
    game::AgentSpawner& spawner = managers.add<game::AgentSpawner>();
    spawner.tenvarAgentTemplate = agent;
    spawner.spawnRadius = 4.5f;
    Object& container = engine.world().create("Container");
    container.add<game::RunnerAutoMove>().speed = 0;  // the runner waits; the enemies come
    Object& agents = engine.world().create("Agents", &container);
    container.add<game::MainContainer>().agentParent = &agents;
    Object& character = engine.instantiate(*model, &container);
    character.setTag("Player");
    character.add<game::Player>().animator = character.get<Animator>();
    CapsuleCollider& capsule = character.add<CapsuleCollider>();
    capsule.isTrigger = true;
    engine.runFrame(1.0f / 60);
    spawner.spawnAgent(agentCount);
    for (int f = 0; f < 10; ++f) engine.runFrame(1.0f / 60);
    Object& group = engine.world().create("Group");
    group.setPosition({0, 0, EnemyStartZ});
    group.add<game::EnemiesParent>();
    for (int i = 0; i < enemyCount; ++i) {
      Object& e = engine.instantiate(*enemy, &group);
      e.setLocalPosition({static_cast<float>(i % 5) * 1.6f - 3.2f, 0, static_cast<float>(i / 5) * 1.5f});
    }
    engine.runFrame(1.0f / 60);
    group.get<game::EnemiesParent>()->attackToPlayer();
    character.get<game::Player>()->fireAttack();  // every clone's fire plays too
    groupHandle = group.handle();
    for (int f = 0; f < 60; ++f) frame();  // to the steady state of the effects
  }
  void frame() {
    if (Object* group = groupHandle.get())
      for (int i = 0; i < group->childCount(); ++i) {
        Object& e = *group->child(i);
        if (e.position().z >= 100) continue;
        e.setPosition({e.position().x, 0, EnemyStartZ});
        if (BoxCollider* box = e.get<BoxCollider>()) box->teleported();
      }
    engine.runFrame(1.0f / 60);
  }
  std::ostringstream discard;  // before the engine, whose log writes to it until the end
  Engine engine{EngineSettings{Assets, 1}};
  ObjectHandle groupHandle;
  std::string failure;
};

void AftermathFrame(benchmark::State& state) {
  Aftermath scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!scene.failure.empty()) {
    state.SkipWithError(scene.failure.c_str());
    return;
  }
  const long before = bench::allocationCount.load();
  for (auto _ : state) scene.frame();
  state.counters["allocationsPerFrame"] =
      static_cast<double>(bench::allocationCount.load() - before) / static_cast<double>(state.iterations());
  state.counters["particles"] = scene.engine.particles().particleCount();
  state.counters["agents"] = game::MainContainer::instance(scene.engine)->agentParent->childCount();
}
BENCHMARK(AftermathFrame)->Args({100, 20})->Args({0, 20})->Args({100, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr

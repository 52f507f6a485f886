#pragma once
// Engine: the context of one run. It owns the clock, the log, the random source, the type
// registry, the world of objects, routines and scheduled calls, tweens, animation,
// particles, the class-wide instances, the scenes and templates, input, the screen, render
// data, the UI, audio and the store, and runs the frame. Components reach it through
// Component::engine(); nothing in the engine is a global, so tests can run two.

#include "engine/animation/animation_system.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/instances.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_world_2d.h"
#include "engine/particles/particle_world.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scheduled_calls.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/store/preference_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sr {

struct EngineSettings {
  std::string assetsFolder = "assets";
  std::uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // ---- the frame
  // Runs one frame that lasted `realSeconds` (limited to Clock::MaxFrameSeconds). The
  // stages, in order, are written out in its body.
  void runFrame(float realSeconds);
  bool inFrame() const { return inFrame_; }

  // ---- services
  Log& log() { return log_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  TypeRegistry& registry() { return registry_; }
  World& world() { return *world_; }
  RoutineScheduler& routines() { return routines_; }
  ScheduledCalls& scheduledCalls() { return scheduledCalls_; }
  TweenSystem& tweens() { return tweens_; }
  AnimationSystem& animation() { return animation_; }
  PhysicsWorld& physics() { return *physics_; }
  TriggerWorld2D& triggers2D() { return *triggers2D_; }
  InstanceRegistry& instances() { return instances_; }
  const AssetLoader& assets() const { return assets_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }
  InputSystem& input() { return input_; }
  PointerInput& pointer() { return input_.pointer(); }
  RenderSystem& render() { return *render_; }
  ParticleWorld& particles() { return *particles_; }
  Screen& screen() { return screen_; }
  UiSystem& ui() { return ui_; }
  AudioSystem& audio() { return *audio_; }

  // The preference store; an in-memory one until a backend sets its own.
  PreferenceStore& store() { return *store_; }
  void setStore(std::unique_ptr<PreferenceStore> store);

  // ---- copies of templates (contract 4: created during the call)
  // A copy of `original` as a root at `position` and `rotation`.
  Object& instantiate(const Object& original, Vec3 position, Quat rotation);
  // A copy under `parent` (nullptr: a root), keeping the original's local values, or its
  // world placement.
  Object& instantiate(const Object& original, Object* parent, bool keepWorldPlacement = false);

 private:
  Log log_;
  Clock clock_;
  Random random_;
  TypeRegistry registry_;
  AssetLoader assets_;
  InstanceRegistry instances_;
  RoutineScheduler routines_;
  ScheduledCalls scheduledCalls_;
  TweenSystem tweens_;
  AnimationSystem animation_;
  Screen screen_;
  InputSystem input_;
  UiSystem ui_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<RenderSystem> render_;  // before the world: renderers leave it as they go
  std::unique_ptr<PhysicsWorld> physics_;      // before the world, as colliders leave it too
  std::unique_ptr<TriggerWorld2D> triggers2D_;
  std::unique_ptr<AudioSystem> audio_;    // before the world too: sources stop as they go
  std::unique_ptr<ParticleWorld> particles_;  // before the world too: emitters leave it
  std::unique_ptr<World> world_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<SceneManager> scenes_;
  bool inFrame_ = false;
};

}  // namespace sr

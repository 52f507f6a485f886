#include "engine/runtime/engine.h"

#include "engine/runtime/engine_types.h"
#include "engine/input/input_settings.h"
#include "engine/scene/object_copier.h"
#include "engine/store/memory_store.h"

namespace sr {

Engine::Engine(EngineSettings settings)
    : random_(settings.seed),
      assets_(settings.assetsFolder),
      routines_(clock_),
      scheduledCalls_(clock_, log_),
      tweens_(clock_, log_),
      animation_(assets_, clock_),
      input_(clock_, screen_),
      ui_(*this),
      store_(std::make_unique<MemoryStore>()),
      render_(std::make_unique<RenderSystem>(*this)),
      physics_(std::make_unique<PhysicsWorld>(clock_)),
      triggers2D_(std::make_unique<TriggerWorld2D>()),
      audio_(std::make_unique<AudioSystem>(*this)),
      particles_(std::make_unique<ParticleWorld>(*this, settings.seed)),
      world_(std::make_unique<World>(*this, clock_, registry_, routines_, scheduledCalls_)),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)) {
  log_.setClock([this] { return clock_.gameTime(); });
  registerEngineTypes(registry_);
  std::string inputError;
  if (std::optional<InputSettings> input = readInputSettings(assets_, &inputError)) {
    if (input->mouseXFullScaleScreenWidths) input_.setMouseXFullScale(*input->mouseXFullScaleScreenWidths);
  } else {
    log_.info("input: " + inputError + "; using the default Mouse X scale");
  }
}

Engine::~Engine() {
  scenes_.reset();  // staged objects go back to the world before it closes
  routines_.stopAll();
  world_.reset();
}

void Engine::setStore(std::unique_ptr<PreferenceStore> store) { store_ = std::move(store); }

// The frame, in its fixed order. Events raised in a stage are delivered within that stage's
// own step (trigger events after all movement of the frame, animation events in animation).
void Engine::runFrame(float realSeconds) {
  inFrame_ = true;
  clock_.beginFrame(realSeconds);
  if (!Clock::isFrameTime(realSeconds))  // once: a timer gone wrong would say it every frame
    log_.infoOnce("clock: no time", "clock: frame " + std::to_string(clock_.frameCount()) + " lasted " +
                                        std::to_string(realSeconds) + " s, which is no time; it counts as 0 (said once)");
  input_.latch();               // input: the pointer,
  ui_.dispatchPointer();        //   its presses of UI buttons
  input_.detectGestures();      //   and its swipes
  world_->runStarts();          // before-first-frame hooks
  world_->runUpdates();         // per-frame hooks
  routines_.step();             // routines
  scheduledCalls_.step();       //   and calls scheduled by name
  tweens_.step();               // tweens
  animation_.step();            // animation and its events
  physics_->step();             // physics and trigger events (3D,
  triggers2D_->step();          //   then the screen-space 2D world)
  world_->runAfterUpdates();    // after all other per-frame work
  particles_->step();           // particles, after everything that moves their emitters
  world_->processDestruction(); // deferred destruction
  scenes_->applyPendingLoad();  //   then a scene change asked for during the frame
  render_->present();           // presentation
  audio_->present(clock_.deltaTime());  //   and this frame's sound
  inFrame_ = false;
}

Object& Engine::instantiate(const Object& original, Vec3 position, Quat rotation) {
  Object& copy = copyTree(*world_, original, nullptr, Residence::Staged);
  copy.details().runtimeCopy = true;
  copy.setLocalPosition(position);
  copy.setLocalRotation(rotation);
  world_->commitStaged(copy, nullptr);
  return copy;
}

Object& Engine::instantiate(const Object& original, Object* parent, bool keepWorldPlacement) {
  Object& copy = copyTree(*world_, original, nullptr, Residence::Staged);
  copy.details().runtimeCopy = true;
  if (keepWorldPlacement) {
    // The copy stands where the original stands in the world, whatever its new parent.
    // Locals are set before the commit, so the created hooks already see the placement.
    Vec3 p = original.position();
    Quat q = original.rotation();
    Vec3 s = original.lossyScale();
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    copy.setLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
    copy.setLocalPosition(parent ? parent->inverseTransformPoint(p) : p);
    copy.setLocalRotation(parent ? parent->rotation().inverse() * q : q);
  }
  world_->commitStaged(copy, parent);
  return copy;
}

}  // namespace sr

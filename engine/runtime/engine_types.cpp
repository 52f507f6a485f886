/*
 * Adds the component types the engine supplies to the registry it is given, one call per type. The
 * Engine constructor runs it once on its own registry, before it reads the input settings.
 * ObjectBuilder later looks in that registry for the type names in object files, and uses what it
 * finds to create components and to read their fields.
 */
#include "engine/runtime/engine_types.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/input/swipe_detector.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_flash.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_text.h"

namespace sr {

// One line per engine component type, grouped by service.
void registerEngineTypes(TypeRegistry& registry) {
  // render data
  registry.add<MeshRenderer>();
  // A type name the registry does not know makes ObjectBuilder refuse the file, so taking out a
  // line here breaks the files that use that type, unless it is registered elsewhere.
  registry.add<Camera>();
  registry.add<CameraShake>();
  registry.add<SceneEnvironment>();
  // animation
  registry.add<Animator>();
  // physics
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<PhysicsBody>();
  registry.add<CircleCollider2D>();
  registry.add<BoxCollider2D>();
  // navigation
  registry.add<NavigationAgent>();
  // input
  registry.add<SwipeDetector>();
  // UI
  registry.add<Canvas>();
  registry.add<UiRect>();
  registry.add<Image>();
  registry.add<ScreenFlash>();
  registry.add<Text>();
  registry.add<WorldText>();
  registry.add<Button>();
  // audio
  registry.add<AudioSource>();
  // particles
  registry.add<ParticleEmitter>();
}

}  // namespace sr

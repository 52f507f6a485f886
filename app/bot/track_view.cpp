/*
 * Turns the running scene into lists of track parts and predicts where the moving lethal ones will
 * stand. look() has to run first: when the game manager differs from the remembered one it calls
 * gather(), which refills the lists, and it then updates the runner's speeds and the encounters
 * ahead. forecast() and colourShown() are static and keep no state, working only from what is
 * passed in. A hazard's motion kind and its mover are found together in gather(), and forecast()
 * relies on that pairing.
 */
#include "app/bot/track_view.h"

#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/combat/door.h"
#include "game/combat/enemies_parent.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/track/circulator.h"
#include "game/track/gem.h"
#include "game/track/obstacle.h"
#include "game/track/pendulum.h"
#include "game/track/rotator_x.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"
#include "game/track/wall_obstacle.h"
#include "game/track/yoyo.h"

#include <cmath>

namespace sr::app::bot {
namespace {

// The nearest object at or above `object` whose own motion moves it, and how.
Motion moverOf(Object& object, Object** mover) {
  // Stops at the first match on the way up, so a slide below a circling parent counts as Slide and
  // the parent's motion is left out. An object with several of these components takes the first in
  // the order tested.
  for (Object* o = &object; o; o = o->parent()) {
    *mover = o;
    if (o->get<game::Yoyo>()) return Motion::Slide;
    if (o->get<game::Pendulum>()) return Motion::Swing;
    if (o->get<game::Circulator>()) return Motion::Circle;
    if (o->get<game::RotatorX>()) return Motion::Spin;
  }
  *mover = nullptr;
  return Motion::None;
}

}  // namespace

int TrackView::colourShown(const game::Wall& wall) {
  const Object* panel = wall.wallObject.get();
  const MeshRenderer* renderer = panel ? panel->get<MeshRenderer>() : nullptr;
  if (!renderer || renderer->materials().empty()) return -1;
  // Only the first material decides the colour; front() is valid because an empty list has
  // returned -1 above.
  const MaterialRef& shown = renderer->materials().front();
  if (shown == wall.yellowMat) return static_cast<int>(game::WallColor::Yellow);
  if (shown == wall.blueMat) return static_cast<int>(game::WallColor::Blue);
  if (shown == wall.redMat) return static_cast<int>(game::WallColor::Red);
  return -1;
}

void TrackView::gather(Engine& engine) {
  hazards_.clear();
  gems_.clear();
  doors_.clear();
  walls_.clear();
  groups_.clear();
  for (Object* root : engine.world().roots()) {
    if (!root) continue;
    for (Collider* collider : root->getAllInChildren<Collider>(true)) {
      Object& object = collider->object();
      const bool wallPart = object.get<game::WallObstacle>() != nullptr;
      // The lethal component must sit on the collider's own object; one on a parent does not make
      // the collider a hazard.
      if (!wallPart && !object.get<game::Obstacle>()) continue;
      Hazard hazard;
      hazard.collider = collider;
      Object* mover = nullptr;
      hazard.motion = moverOf(object, &mover);
      hazard.mover = mover ? ObjectHandle(mover) : ObjectHandle();
      // Only the wall's own panel is tied to the wall. Another WallObstacle below the same wall
      // stays a hazard without one.
      if (wallPart)
        if (game::Wall* wall = object.getInParent<game::Wall>(); wall && wall->wallObject.get() == &object)
          hazard.wall = wall;
      hazards_.push_back(hazard);
    }
    for (game::Gem* gem : root->getAllInChildren<game::Gem>(true)) gems_.push_back(gem);
    for (game::Door* door : root->getAllInChildren<game::Door>(true)) doors_.push_back(door);
    for (game::EnemiesParent* group : root->getAllInChildren<game::EnemiesParent>(true)) groups_.push_back(group);
    for (game::Wall* wall : root->getAllInChildren<game::Wall>(true)) {
      WallSeen seen{wall, {}};
      for (game::WallButton* button : wall->object().getAllInChildren<game::WallButton>(true))
        seen.buttons.push_back({button, static_cast<int>(button->buttonColor)});
      walls_.push_back(seen);
    }
  }
}

bool TrackView::look(Engine& engine) {
  game::GameManager* manager = game::GameManager::instance(engine);
  game::Player* player = game::Player::instance(engine);
  if (!manager || !player) {
    // Forgetting the level makes the next manager found count as new, so gather() runs again.
    level_.reset();
    runner_ = Runner{};
    return false;
  }
  if (level_.get() != manager) {
    level_ = manager;
    gather(engine);
    // The last position belongs to the level before, so a speed taken across the change would be a
    // false jump; the first frame reports 0 instead.
    seenBefore_ = false;
  }
  const Vec3 p = player->object().position();
  const float dt = engine.clock().deltaTime();
  runner_.present = true;
  runner_.x = p.x;
  runner_.z = p.z;
  // A frame of zero length has no speed and would divide by zero. Moving z from 10 to 10.2 in 0.02
  // s gives a forward speed of 10.
  if (seenBefore_ && dt > 0) {
    runner_.forwardSpeed = (p.z - lastZ_) / dt;
    runner_.sideSpeed = (p.x - lastX_) / dt;
  } else {
    runner_.forwardSpeed = runner_.sideSpeed = 0;
  }
  // The group of the encounter under way (or the last one) is met already.
  encountersAhead_.clear();
  const game::AttackManager* attack = game::AttackManager::instance(engine);
  const Object* met = attack ? attack->enemiesParent.get() : nullptr;
  for (const ComponentHandle<game::EnemiesParent>& handle : groups_) {
    const game::EnemiesParent* group = handle.get();
    const Collider* trigger = group ? group->object().get<Collider>() : nullptr;
    if (!trigger || !trigger->takesPart() || &group->object() == met) continue;
    const float nearEnd = trigger->bounds().min.z;
    // A group stays listed until the runner is a full unit past its near end: at z 50, a near end
    // of 49.5 is kept and one of 48.9 is dropped.
    if (nearEnd > p.z - 1) encountersAhead_.push_back(nearEnd);
  }
  lastX_ = p.x;
  lastZ_ = p.z;
  seenBefore_ = true;
  return true;
}

bool TrackView::forecast(const Hazard& hazard, double now, double at, float frameSeconds, WorldShape* shape) {
  const Collider* collider = hazard.collider.get();
  if (!collider || !collider->takesPart()) return false;
  *shape = collider->worldShape();
  const Object* mover = hazard.mover.get();
  // The shape already holds the present pose, which is the answer for a still part, a vanished
  // mover or a time not ahead of now.
  if (hazard.motion == Motion::None || !mover || at <= now) return true;
  const Vec3 position = mover->position();
  const Quat rotation = mover->rotation();
  Vec3 nextPosition = position;
  Quat nextRotation = rotation;
  const Object* parent = mover->parent();
  switch (hazard.motion) {
    case Motion::Slide: {
      const game::Yoyo& yoyo = *mover->get<game::Yoyo>();
      // The place depends on `at` alone, not on where the mover is now. With MaxRange 2 and speed
      // 3, at 0.5 s gives 2 x sin(1.5), about 1.99 along the axis, in the parent's space.
      const Vec3 local = yoyo.axis * (yoyo.MaxRange * static_cast<float>(std::sin(at * yoyo.speed)));
      nextPosition = parent ? parent->transformPoint(local) : local;
      break;
    }
    case Motion::Swing: {
      const game::Pendulum& pendulum = *mover->get<game::Pendulum>();
      const float angle = pendulum.MaxAngleDeflection * static_cast<float>(std::sin(at * pendulum.SpeedOfPendulum));
      const Quat local = Quat::fromEuler(pendulum.axis * angle);
      nextRotation = parent ? parent->rotation() * local : local;
      break;
    }
    case Motion::Circle: {
      // Each frame steps `range` along a heading that turns by speed x frame time: the sum
      // of n such steps in closed form.
      const game::Circulator& circle = *mover->get<game::Circulator>();
      const double step = static_cast<double>(frameSeconds) * circle.speed;
      // Whole frames are counted, so `frameSeconds` must be above zero: 0.26 s ahead at 0.05 s a
      // frame is 5 steps.
      const double n = std::round((at - now) / frameSeconds);
      const double half = std::sin(step / 2);
      // When the heading hardly turns the quotient nears 0/0, and its limit is n, a straight run.
      // With a step of 0.1 and n = 10 the gain is sin(0.5)/sin(0.05), about 9.59 lengths instead
      // of 10.
      const double gain = std::fabs(half) < 1e-9 ? n : std::sin(n * step / 2) / half;
      // The net move points along the average heading of steps 1 to n, the first of which has
      // already turned once: for n = 10 that is 5.5 steps past timeCounter.
      const double middle = circle.timeCounter + (n + 1) * step / 2;
      nextPosition = position + Vec3{static_cast<float>(circle.range * gain * std::sin(middle)), 0,
                                     static_cast<float>(circle.range * gain * std::cos(middle))};
      break;
    }
    case Motion::Spin: {
      const game::RotatorX& spin = *mover->get<game::RotatorX>();
      // A zero axis gives no direction to turn about, so the part keeps its present rotation.
      if (spin.axis.lengthSquared() == 0) break;
      const float degrees = spin.speed * static_cast<float>(spin.sing) * static_cast<float>(at - now);
      nextRotation = rotation * Quat::angleAxis(degrees, spin.axis);
      break;
    }
    case Motion::None: break;
  }
  // The collider moves rigidly with its mover: its offset from the mover is turned, then added to
  // the new position. A centre 2 units to one side ends 2 units to the other after a half turn.
  const Quat turn = nextRotation * rotation.inverse();
  shape->centre = nextPosition + turn * (shape->centre - position);
  for (Vec3& axis : shape->axes) axis = turn * axis;
  shape->axisAligned = false;
  return true;
}

}  // namespace sr::app::bot

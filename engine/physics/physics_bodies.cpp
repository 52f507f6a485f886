// The first stage of a physics step: dynamic bodies move.
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>

namespace sr {

namespace {

// The lowest world y of the object's solid colliders that take part, or of its origin.
float lowestPoint(const Object& object) {
  float lowest = std::numeric_limits<float>::infinity();
  for (const auto& c : object.components())
    if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
      if (!collider->isTrigger && collider->takesPart()) lowest = std::min(lowest, collider->bounds().min.y);
  return lowest == std::numeric_limits<float>::infinity() ? object.position().y : lowest;
}

}  // namespace

void PhysicsWorld::integrateBodies(float seconds) {
  if (seconds <= 0) return;
  for (PhysicsBody* body : bodies_) {
    if (body->kinematic || !body->takesPart()) continue;
    // Semi-implicit Euler: the new velocity moves the body. Frames are at most 1/3 s, and a
    // body flies free, so nothing finer is needed.
    Vec3 v = body->velocity + settings_.gravity * (body->gravityScale * seconds);
    if (body->linearDamping > 0) v *= 1.0f / (1.0f + body->linearDamping * seconds);
    Vec3 delta = v * seconds;
    Object& o = body->object();
    body->resting_ = false;
    if (settings_.hasGround) {
      const float bottom = lowestPoint(o) + delta.y;
      if (bottom <= settings_.groundHeight) {
        // On or into the ground: stand on it, and the ground takes the fall.
        delta.y += settings_.groundHeight - bottom;
        if (v.y < 0) v.y = 0;
        body->resting_ = true;
      }
    }
    body->velocity = v;
    if (!(delta == Vec3{})) o.setPosition(o.position() + delta);
  }
}

}  // namespace sr

/*
 * Each update() measures the offset to the destination afresh from the object's current position,
 * so an object that something else has moved is steered on from there.
 */
#include "engine/navigation/navigation_agent.h"

#include "engine/runtime/engine.h"

namespace sr {

void NavigationAgent::setDestination(Vec3 worldPoint) {
  destination_ = worldPoint;
  hasDestination_ = true;
}

float NavigationAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  const Vec3 p = object().position();
  return Vec3{destination_.x - p.x, 0, destination_.z - p.z}.length();
}

void NavigationAgent::update() {
  if (!hasDestination_ || stopped_ || speed <= 0) return;
  const float step = speed * engine().clock().deltaTime();
  if (step <= 0) return;
  Object& o = object();
  const Vec3 p = o.position();
  const Vec3 toGoal{destination_.x - p.x, 0, destination_.z - p.z};
  const float distanceLeft = toGoal.length();
  if (distanceLeft == 0) return;
  if (distanceLeft <= step) {
    o.setPosition({destination_.x, p.y, destination_.z});
    return;
  }
  // Scales the offset to one step: with 10 m left and a step of 0.5 m, it moves by 0.05 of the
  // offset.
  o.setPosition(p + toGoal * (step / distanceLeft));
}

}  // namespace sr

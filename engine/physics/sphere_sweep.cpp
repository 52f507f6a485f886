// PhysicsWorld::sphereSweepAll: the sphere sweep query against the registered colliders.
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_cast.h"

#include <algorithm>

namespace sr {

int PhysicsWorld::sphereSweepAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                 LayerMask layers, std::vector<SweepHit>& hits,
                                 QueryTriggers triggers) const {
  hits.clear();
  const Vec3 unit = direction.normalized();
  if (unit == Vec3{} || !(distance >= 0)) return 0;
  radius = std::max(radius, 0.0f);
  const Vec3 reach{radius, radius, radius};
  const Vec3 end = origin + unit * distance;
  const Aabb region{{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
                    {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
  const Aabb grown{region.min - reach, region.max + reach};

  // Every collider, placed now: objects may have moved since the last step, and queries
  // are few, so the step's sorted spans are not worth trusting here.
  for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
    const Collider* c = colliders_[slot];
    if (!c || !c->takesPart() || !layers.contains(c->layerIndex())) continue;
    if (triggers == QueryTriggers::Ignore && c->isTrigger) continue;
    const WorldShape shape = placeShape(*c);
    if (!shape.bounds().overlaps(grown)) continue;
    SphereCastContact contact;
    if (!sphereCast(origin, radius, unit, distance, shape, contact)) continue;
    hits.push_back({ComponentHandle<Collider>(colliders_[slot]), contact.distance, contact.point, contact.normal});
  }
  // Nearest first; equal distances stay in slot order, so the result is the same every run.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const SweepHit& a, const SweepHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

std::vector<SweepHit> PhysicsWorld::sphereSweepAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                                   LayerMask layers, QueryTriggers triggers) const {
  std::vector<SweepHit> hits;
  sphereSweepAll(origin, radius, direction, distance, layers, hits, triggers);
  return hits;
}

}  // namespace sr

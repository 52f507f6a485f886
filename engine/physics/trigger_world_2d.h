#pragma once
// TriggerWorld2D: the screen-space trigger world (circles and boxes, Collider2D), separate
// from the 3D physics world. The engine owns one (Engine::triggers2D()); 2D colliders
// register when they are created and leave when they are destroyed. Engine::runFrame calls
// step() in the physics stage, right after the 3D step.
//
// A step places every taking-part 2D collider where it stands (no sweep: screen-space
// things move a few pixels a frame), finds the overlapping pairs with a sort-and-sweep
// along x, and delivers Component::onTriggerEnter2D(other) to the components of both
// objects for each pair whose overlap began, the trigger's object first. Pairs qualify when
// at least one is a trigger and their layers see each other (layers(); layer names are the
// physics world's). Nothing is allocated in a step once the arrays have grown.

#include "engine/core/component.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/contact_table.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/slot_pool.h"
#include "engine/physics/shape_2d.h"
#include "engine/physics/trigger_events.h"

#include <cstdint>
#include <vector>

namespace sr {

class Collider2D;

class TriggerWorld2D {
 public:
  TriggerWorld2D() = default;
  TriggerWorld2D(const TriggerWorld2D&) = delete;
  TriggerWorld2D& operator=(const TriggerWorld2D&) = delete;
  ~TriggerWorld2D();

  LayerMatrix& layers() { return layers_; }

  // ---- the physics stage (Engine::runFrame)
  void step();

  int colliderCount() const { return colliderCount_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  friend class Collider2D;
  void addCollider(Collider2D& collider);
  void removeCollider(Collider2D& collider);
  struct RowData {  // what the pair test reads first: the span's extent across the sweep
    float minY, maxY;
  };
  using Phase = Broadphase<RowData>;
  void testPair(const Phase::Span& a, const Phase::Span& b);

  struct Proxy {
    Shape2D shape;
    bool dead = false;  // its collider left; freed in the next step
  };
  struct Enter {
    ComponentHandle<Collider2D> first, second;
  };

  LayerMatrix layers_;
  std::vector<Collider2D*> colliders_;  // by slot; registered colliders remove themselves
  std::vector<Proxy> proxies_;
  SlotPool slots_;
  int colliderCount_ = 0;
  Phase broadphase_;
  ContactTable contacts_;
  std::vector<Enter> enters_;
  TriggerListeners listeners_{TriggerListeners::Hooks::Screen2D};  // of the step's delivery
  std::vector<std::uint64_t> keyScratch_;
};

}  // namespace sr

#pragma once
// PhysicsWorld: the 3D trigger physics of a run. The engine owns one (Engine::physics());
// colliders and bodies register with it when they are created and leave when they are
// destroyed. Engine::runFrame calls step() once a frame in the stage "physics and trigger
// events", after animation and before the after-update hooks, so it sees every move the
// frame's hooks, routines, tweens and animation made.
//
// A step, in order:
//   1. dynamic bodies move (gravity, velocity, the ground; see PhysicsBody);
//   2. every collider that takes part is placed by its object's world transform, and its
//      move since the last step is the line from where it stood then to where it stands now;
//   3. the broadphase (sort-and-sweep along z, the track axis) proposes the pairs that may
//      report: at least one is a trigger and their layers see each other (layers());
//   4. each pair is tested along the whole move of the step, not only where it ended, so a
//      runner that covers 6.7 m in one long frame still passes through a 1 m thick trigger;
//   5. the events are delivered, after all of the above: first the exits of the contacts
//      that ended, then the enters in sweep order (a pair that only touched on the way gets
//      its enter and at once its exit). The order depends only on the scene and its moves.
//
// Events go to every created, enabled component of both objects, the trigger's object
// first (the lower slot's when both are triggers): onTriggerEnter(other collider) and
// onTriggerExit(other collider). An object that is hidden or being destroyed hears nothing,
// and delivery to an object stops when one of its handlers hides or destroys it.
//
// When contacts end:
//   - the shapes no longer touch at the end of a step: exit, in that step;
//   - a collider is switched off, or its object hidden or destroyed before the step: the
//     contact ends in the next step, with the exit to whichever object still listens;
//   - a collider is destroyed after this frame's step (say by its own enter handler), so no
//     step sees it leave: the exit goes to the partner during the deferred destruction,
//     while the leaving collider is still whole and can be asked for its object and tag.
// So every enter is matched by exactly one exit for an object that is still there to hear
// it. A collider that starts taking part again (shown, switched back on) is tested where it
// stands: the time it spent off is no move.
//
// Cost: linear in the number of colliders plus the candidate pairs; nothing is allocated
// in a step once the arrays have grown to the scene's size.

#include "engine/physics/broadphase.h"
#include "engine/physics/contact_table.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layer_names.h"
#include "engine/core/prefetch.h"
#include "engine/physics/slot_pool.h"
#include "engine/physics/trigger_events.h"
#include "engine/physics/world_shape.h"

#include <cstdint>
#include <vector>

namespace sr {

class Clock;
class Collider;
class PhysicsBody;

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};  // metres per second squared
  bool hasGround = true;       // whether dynamic bodies rest on the ground plane
  float groundHeight = 0;      // world y of the ground plane, metres
};

// One collider that a sphere sweep touched.
struct SweepHit {
  ComponentHandle<Collider> collider;
  // Metres along the sweep's direction from its origin to where the sphere first touches
  // the collider; 0 when it touches already at the origin.
  float distance = 0;
  Vec3 point;   // the point of the collider that the sphere touches first
  Vec3 normal;  // unit, from that point towards the sphere's centre at that moment
};

enum class QueryTriggers : std::uint8_t { Include, Ignore };

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const Clock& clock);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // ---- settings, for the game to set at start-up (they hold across scene loads)
  PhysicsSettings& settings() { return settings_; }
  // Which layers see which, for trigger contacts. Every layer sees every layer at first.
  LayerMatrix& layers() { return layers_; }
  const LayerMatrix& layers() const { return layers_; }
  // The names scene files may use for layers; name them before loading scenes.
  LayerNames& layerNames() { return layerNames_; }
  const LayerNames& layerNames() const { return layerNames_; }

  // ---- the physics stage (Engine::runFrame)
  void step();

  // ---- queries; they read every collider where it stands at the call
  // Moves a sphere of `radius` metres from `origin` along `direction` (need not be unit)
  // for `distance` metres and fills `hits` (cleared first) with every taking-part collider
  // on a layer in `layers` that the sphere touches on the way, nearest first (ties in the
  // order the colliders joined). Returns the number of hits; 0 for a zero direction or a
  // negative distance. The handles in `hits` read empty once their collider is destroyed.
  // Cost: linear in the number of colliders; meant for a few calls a frame.
  int sphereSweepAll(Vec3 origin, float radius, Vec3 direction, float distance, LayerMask layers,
                     std::vector<SweepHit>& hits, QueryTriggers triggers = QueryTriggers::Include) const;
  std::vector<SweepHit> sphereSweepAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                       LayerMask layers,
                                       QueryTriggers triggers = QueryTriggers::Include) const;

  // ---- counts, for tests and benchmarks
  int colliderCount() const { return colliderCount_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  // Pairs touching at the end of the last step.
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // Pairs the broadphase proposed in the last step.
  int candidatePairCount() const { return candidatePairs_; }

 private:
  friend class Collider;
  friend class PhysicsBody;

  // Called by the colliders and bodies themselves.
  void addCollider(Collider& collider);
  // reportExits: tell the partners of its contacts (a collider destroyed in play); false
  // when the engine closes and nothing may run.
  void removeCollider(Collider& collider, bool reportExits);
  void markTeleported(Collider& collider);
  void addBody(PhysicsBody& body);
  void removeBody(PhysicsBody& body);

  // What the pair test reads of a collider: its broadphase payload. The centre is also
  // where the next step measures the collider's move from, so the step streams one array
  // for both.
  struct PairData {
    Vec3 centre;  // of its shape, at the end of its last step
    Vec3 extent;  // half the size of its bounds there
    Vec3 move;    // its centre's travel during the step
    Aabb bounds() const { return {centre - extent, centre + extent}; }
    Aabb swept() const { return bounds().unionWithMoved(-move); }
  };
  using Phase = Broadphase<PairData>;
  // A box along the world axes (its bounds are the box): the span's world flag.
  static constexpr std::uint32_t AlignedBox = SpanInfo::WorldFlag;
  // Set between steps on a collider put somewhere: the next step does not test the way
  // there. Its placement writes the keys afresh, which clears it. Kept in the keys, which
  // the placement reads anyway, like whether the collider took part in the last step.
  static constexpr std::uint32_t Teleported = SpanInfo::SecondWorldFlag;

  // A pair the broadphase proposed, in sweep order, waiting for its narrow test.
  struct Candidate {
    std::uint32_t a, b;  // slots
    bool alignedA, alignedB;  // AlignedBox of each
  };

  // A pair the narrow test found touching, in sweep order, waiting for its contact look-up.
  struct Touch {
    std::uint64_t key;
    bool atEnd;  // still touching at the end of the step, or only on the way
  };

  // What a step keeps of one collider besides, by its slot.
  struct Proxy {
    std::uint32_t contactCount = 0;
    bool dead = false;        // its collider left; the slot is freed in the next step
  };

  // The step's stages (physics_world.cpp, physics_bodies.cpp).
  void purgeDeadContacts();
  void integrateBodies(float seconds);
  void placeColliders();
  void testCandidates();
  void testPair(const Candidate& pair);
  WorldShape shapeOf(std::uint32_t slot, bool alignedBox) const;  // the shape the collider stood in
  void resolveTouches();
  void endUnseenContacts();
  void beginContact(std::uint32_t a, std::uint32_t b);
  // Asks for what beginning or ending the contact of `key` reads of its two slots.
  void prefetchSides(std::uint64_t key) const;
  // Removes every contact for which `involves(key)` holds, keeping their keys in keyScratch_.
  template <class Involves>
  void takeContacts(Involves&& involves);
  TriggerEvent eventFor(std::uint64_t key, TriggerEvent::Kind kind) const;

  const Clock& clock_;
  PhysicsSettings settings_;
  LayerMatrix layers_;
  LayerNames layerNames_;

  // By slot. A registered collider removes itself before it is freed, so these pointers
  // never dangle; they are the physics world's own index, never handed out.
  std::vector<Collider*> colliders_;
  std::vector<ComponentHandle<Collider>> handles_;  // of the same colliders, for events
  std::vector<Proxy> proxies_;
  std::vector<WorldShape> shapes_;  // the last placed shape of each collider not an aligned box
  SlotPool slots_;
  bool deadHaveContacts_ = false;
  int colliderCount_ = 0;

  Phase broadphase_;
  ContactTable contacts_;
  int candidatePairs_ = 0;

  std::vector<PhysicsBody*> bodies_;  // in the order they joined

  TriggerEventList exits_;   // contacts that ended this step
  TriggerEventList enters_;  // contacts that began (and passes) this step
  TriggerListeners listeners_{TriggerListeners::Hooks::Space3D};  // of the step's delivery
  std::vector<std::uint64_t> keyScratch_;
  std::vector<Candidate> candidates_;
  std::vector<Touch> touches_;
  std::vector<Touch> freshTouches_;  // the touches of pairs that were not in contact
};

}  // namespace sr

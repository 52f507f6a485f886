#pragma once
// Gem: the pickup along the track, worth exactly one gem. When the character ("Player") or
// one of its clones ("PlayerClone") enters its trigger, it switches its own collider and
// renderer off (so nothing collects it twice and it vanishes), shows the collect effect on
// the character, sends one gem icon flying from where the gem was seen to the HUD's gem box,
// adds one to the bank and to the level's count, plays the "collectGem" clip and removes its
// object a second later. A clone collects for the player exactly as the character does.
// Every other tag leaves it be. The bank is stored when the level ends, not here.
//
// On the gem's object, beside its sphere trigger and its mesh renderer (both found at
// creation); the look, the spin and the sparkle are the template's:
//   {"template": "templates/track/gem.json", "position": [2, 1, 60]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"

namespace sr::game {

class Gem : public Component {
 public:
  static constexpr const char* TypeName = "Gem";
  static constexpr int Worth = 1;
  // Game time between the pickup and the removal of the gem's object.
  static constexpr float RemoveDelaySeconds = 1;

  // The gem's own trigger and renderer, found on its object at creation. Without a collider
  // the gem cannot be touched; without a renderer nothing is hidden.
  ComponentHandle<SphereCollider> _collider;
  ComponentHandle<MeshRenderer> mesh;

  // Already collected (inert and invisible until its object goes).
  bool collected() const { return collected_; }

  void onCreate() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void collect();
  bool collected_ = false;
};

}  // namespace sr::game

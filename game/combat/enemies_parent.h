#pragma once
// EnemiesParent: an enemy group on the track: an object with a trigger volume whose direct
// children are its enemies (each with an Enemy). The character ("Player" tag) entering the
// volume starts an encounter with the group (AttackManager::enterSlowMotion); leaving it ends
// the character's attack (Player::attackFinished), whether or not the encounter has ended.
// Every entry starts another encounter, also with a group already met or emptied. Members
// still chasing when the character leaves the volume stop where they are.
//
// The group stays in the scene after its members are gone.
//
//   {"name": "Group 1", "position": [0, 0, 120], "components": [
//     {"type": "EnemiesParent"},
//     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [16, 2, 30]}],
//    "children": [{"template": "templates/enemy.json", ...}, ...]}

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace sr::game {

class EnemiesParent : public Component {
 public:
  static constexpr const char* TypeName = "EnemiesParent";
  static void reflect(TypeBuilder<EnemiesParent>& t) {
    t.field("enemiesActive", &EnemiesParent::enemiesActive).operation("AttackToPlayer", &EnemiesParent::attackToPlayer);
  }

  bool enemiesActive = false;  // a scene value nothing reads

  // Sends every member at the character, in child order: "Run" on the first animator on the
  // member or below it, and the member's chase on. A member without an Enemy is a scene
  // fault, logged once.
  void attackToPlayer();

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace sr::game

/*
 * Grants an ability to the player who runs through and closes the neighbouring doors in the same
 * call. onCreate finds the label, onStart collects the group's colliders and dresses the door from
 * the level's table, and onTriggerEnter uses those colliders later.
 */
#include "game/combat/door.h"

#include "engine/runtime/engine.h"
#include "engine/particles/particle_emitter.h"
#include "game/combat/door_manager.h"
#include "game/combat/attack_manager.h"
#include "game/ui/audio_manager.h"

#include <string>

namespace sr::game {

void Door::onCreate() {
  if (const Object* anchor = doorUITransform.get()) doorText_ = anchor->getInChildren<WorldText>(true);
}

void Door::onStart() {
  // The door's group: everything under its parent (a door without one closes only itself).
  const Object& group = object().parent() ? *object().parent() : object();
  // Kept as handles, since a collider may be gone by the time the door is entered.
  for (Collider* c : group.getAllInChildren<Collider>(true)) colliders_.emplace_back(c);

  const DoorManager* table = DoorManager::instance(engine());
  const DoorUI* look = table ? table->getDoorUI(abilityType) : nullptr;
  if (!look) {
    engine().log().info("Door: " + object().path() + " grants " + abilityTypeName(abilityType) + ", which " +
                        (table ? "the level's DoorManager does not list" : "no DoorManager lists (the level has none)") +
                        "; it shows no label and no picture");
    return;
  }
  if (WorldText* label = doorText_.get()) label->text = look->title;
  Object* anchor = doorUITransform.get();
  // The label and the picture are independent: a record without a picture still sets the title.
  if (const Object* picture = look->Image.get(); picture && anchor) image_ = engine().instantiate(*picture, anchor).handle();
}

void Door::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // Closing comes before granting, so no sibling door can grant a second ability.
  for (ComponentHandle<Collider>& c : colliders_)
    if (Collider* collider = c.get()) collider->setEnabled(false);
  engine().log().info(std::string("GotAbility: ") + abilityTypeName(abilityType));
  if (AbilityManger* registry = AbilityManger::instance(engine())) registry->addAbility(abilityType);
  // Told after the registry has the ability, so the character's callback can already find it
  // there.
  if (const AttackManager* attack = AttackManager::instance(engine()))
    if (attack->fighter().abilityGained) attack->fighter().abilityGained();
  if (AudioManager* audio = AudioManager::instance(engine())) audio->playSFX(audio->gate);
}

}  // namespace sr::game

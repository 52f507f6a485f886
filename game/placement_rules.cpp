/*
 * Registers checks on how scene pieces are put together, each tied to one component type. A rule
 * reads the piece and the objects around it, changes nothing, and returns an empty string when all
 * is well or a sentence naming the problem. Rules stop at the first problem they meet, except that
 * the wall rule gathers every missing colour into one message. addPlacementRules is the entry
 * point that hands them to the registry.
 */
#include "game/placement_rules.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/door.h"
#include "game/combat/enemies_parent.h"
#include "game/combat/enemy.h"
#include "game/combat/gate.h"
#include "game/core/loader.h"
#include "game/track/gem.h"
#include "game/track/obstacle.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"
#include "game/track/wall_obstacle.h"

#include <array>
#include <string>
#include <vector>

namespace sr::game {
namespace {

// The pieces that act only when something runs into them.
template <class T>
void needsCollider(TypeRegistry& registry, const char* what) {
  // The lambda keeps the bare pointer `what`, so the text must live as long as the rule does; the
  // string literals passed below qualify.
  registry.addSceneRule<T>([what](const T& piece) -> std::string {
    if (piece.object().template get<Collider>()) return {};
    return std::string(what) + " needs a collider on its own object, or nothing can run into it";
  });
}

// Entering a door closes every collider below its parent, so the group must hold its own
// doors (and their frames) only: no other group's doors, no enemies, gate or track piece.
std::string doorRule(const Door& door) {
  const Object* group = door.object().parent();
  if (!group)
    return "a door must stand under a door group (a parent object whose doors close together once one is "
           "entered); this one is a top-level object";
  // Names the first foreign piece found on an object, or returns nullptr when it may stay in the
  // group.
  auto holds = [&](const Object& o) -> const char* {
    // Membership means being a direct child of the group, so a door nested under another door of
    // the same group also counts as foreign.
    if (const Door* other = o.get<Door>(); other && o.parent() != group) return "a door of another group";
    if (o.get<EnemiesParent>()) return "an enemy group";
    if (o.get<Gate>()) return "a gate";
    if (o.get<Wall>()) return "a colour wall";
    if (o.get<Gem>()) return "a gem";
    if (o.get<Obstacle>()) return "an obstacle";
    return nullptr;
  };
  // Walks the whole subtree with an explicit stack. The last child pushed is visited first, so
  // with several offenders the one reported need not be the first in scene order.
  std::vector<const Object*> stack{group};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    // The group object itself is exempt; only what lies below it is judged.
    if (const char* what = o == group ? nullptr : holds(*o))
      return "a door group closes every collider below it once a door is entered, so it must hold only its "
             "doors; \"" + o->path() + "\" is " + what;
    for (int i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
  }
  return {};
}

// Looks at direct children only. A group without children passes, and objects deeper inside an
// enemy are not examined.
std::string enemyGroupRule(const EnemiesParent& group) {
  const Object& o = group.object();
  for (int i = 0; i < o.childCount(); ++i)
    if (!o.child(i)->get<Enemy>())
      return "every direct child of an enemy group must be an enemy; \"" + o.child(i)->name() +
             "\" carries no Enemy";
  return {};
}

std::string wallRule(const Wall& wall) {
  // The panel must be known before its components can be asked for, so a missing one is reported
  // on its own.
  const Object* panel = wall.wallObject.get();
  if (!panel) return "a colour wall needs its panel (wallObject)";
  if (!panel->get<BoxCollider>() || !panel->get<MeshRenderer>() || !panel->get<WallObstacle>())
    return "a colour wall's panel \"" + panel->name() +
           "\" must carry a box collider, a mesh renderer and a WallObstacle (it blocks until it opens)";
  // The wall draws any of the three colours, so each must have a button that answers to it.
  std::array<bool, Wall::ColorCount> pressable{};
  // A button counts only if its own upward search finds this very wall, so a button belonging to
  // another wall nested below cannot fill in for a missing colour. Several buttons of one colour
  // are fine.
  for (const WallButton* button : wall.object().getAllInChildren<WallButton>(true))
    if (button->object().getInParent<Wall>() == &wall)
      pressable[static_cast<std::size_t>(button->buttonColor)] = true;
  // Joins the names of all colours without a button, separated by commas, so one message covers
  // everything to add.
  std::string missing;
  for (int i = 0; i < Wall::ColorCount; ++i)
    if (!pressable[static_cast<std::size_t>(i)])
      missing += std::string(missing.empty() ? "" : ", ") + Wall::colorName(static_cast<WallColor>(i));
  if (missing.empty()) return {};
  return "a colour wall needs a floor button of each colour below it, since it may draw any of them; "
         "none is " + missing;
}

// Covers what wallRule cannot see: that rule searches downwards from a wall and never meets a
// button that has no wall above it.
std::string wallButtonRule(const WallButton& button) {
  if (button.object().getInParent<Wall>()) return {};
  return "a wall button must sit on or below the object of the colour wall it opens";
}

std::string loaderRule(const Loader& loader) {
  // One level is the least accepted, while a firstSceneIndex of 0 is valid. With both values wrong
  // only levelCount is reported.
  if (loader.levelCount < 1) return "levelCount must be at least 1, got " + std::to_string(loader.levelCount);
  if (loader.firstSceneIndex < 0)
    return "firstSceneIndex must be a build index, got " + std::to_string(loader.firstSceneIndex);
  return {};
}

}  // namespace

void addPlacementRules(TypeRegistry& registry) {
  registry.addSceneRule<Door>(doorRule);
  registry.addSceneRule<EnemiesParent>(enemyGroupRule);
  registry.addSceneRule<Wall>(wallRule);
  registry.addSceneRule<WallButton>(wallButtonRule);
  registry.addSceneRule<Loader>(loaderRule);
  // Door, EnemiesParent and WallButton get this as a second rule beside their own. Wall is absent
  // because wallRule asks for the collider on its panel instead. The text opens the message, so it
  // carries its article.
  needsCollider<Door>(registry, "a door");
  needsCollider<EnemiesParent>(registry, "an enemy group");
  needsCollider<Gate>(registry, "a gate");
  needsCollider<Gem>(registry, "a gem");
  needsCollider<Obstacle>(registry, "an obstacle");
  needsCollider<WallButton>(registry, "a wall button");
  needsCollider<WallObstacle>(registry, "a wall's lethal part");
}

}  // namespace sr::game

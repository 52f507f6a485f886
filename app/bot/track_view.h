#pragma once
// TrackView: what the autoplayer sees of the level ahead, as a player watching the screen
// does: where the character runs and how fast, the lethal parts of the track and how the
// moving ones move, the gems, the doors, and the colour walls with the colour they show and
// their floor buttons. It only reads the world; nothing here writes game state.
//
// look() is called before every frame. It gathers the level's things once per level scene
// (a new game manager is a new level) and reads where they stand each time it is asked.

#include "engine/core/handle.h"
#include "engine/math/vec.h"
#include "engine/physics/world_shape.h"

#include <vector>

namespace sr {
class Engine;
class Collider;
class Object;
namespace game {
class Door;
class EnemiesParent;
class GameManager;
class Gem;
class Wall;
class WallButton;
}  // namespace game
}  // namespace sr

namespace sr::app::bot {

// How a lethal part moves, read from the motion that carries it. A slide and a swing are
// set by the game clock; a circle steps a fixed length each frame while its heading turns;
// a spin turns at a fixed rate.
enum class Motion { None, Slide, Swing, Circle, Spin };

struct Hazard {
  ComponentHandle<Collider> collider;
  Motion motion = Motion::None;
  ObjectHandle mover;  // the object whose motion carries the collider (itself or above it)
  ComponentHandle<game::Wall> wall;  // set for a colour wall's panel: harmless once it opens
};

struct WallButtonSeen {
  ComponentHandle<game::WallButton> button;
  int colour = 0;  // as Wall::WallColor
};

struct WallSeen {
  ComponentHandle<game::Wall> wall;
  std::vector<WallButtonSeen> buttons;
};

struct Runner {
  bool present = false;
  float x = 0, z = 0;
  float forwardSpeed = 0;  // metres per second of game time, as seen over the last frame
  float sideSpeed = 0;
};

class TrackView {
 public:
  // Reads the running level; false when no level with a character is loaded.
  bool look(Engine& engine);

  const Runner& runner() const { return runner_; }
  const std::vector<Hazard>& hazards() const { return hazards_; }
  const std::vector<ComponentHandle<game::Gem>>& gems() const { return gems_; }
  const std::vector<ComponentHandle<game::Door>>& doors() const { return doors_; }
  const std::vector<WallSeen>& walls() const { return walls_; }
  // Where the enemy groups not met yet wait: the near end of each one's trigger volume,
  // where the encounter will freeze the steering.
  const std::vector<float>& encountersAhead() const { return encountersAhead_; }

  // The colour a wall shows (its panel's material), or -1 when it shows none of the three.
  static int colourShown(const game::Wall& wall);
  // Where a hazard's collider will stand at game time `at`, from where it stands now
  // (`now`), for frames of `frameSeconds`. False once the collider takes part in nothing.
  static bool forecast(const Hazard& hazard, double now, double at, float frameSeconds, WorldShape* shape);

 private:
  void gather(Engine& engine);

  ComponentHandle<game::GameManager> level_;
  std::vector<Hazard> hazards_;
  std::vector<ComponentHandle<game::Gem>> gems_;
  std::vector<ComponentHandle<game::Door>> doors_;
  std::vector<WallSeen> walls_;
  std::vector<ComponentHandle<game::EnemiesParent>> groups_;
  std::vector<float> encountersAhead_;
  Runner runner_;
  float lastX_ = 0, lastZ_ = 0;
  bool seenBefore_ = false;
};

}  // namespace sr::app::bot

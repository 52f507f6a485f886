#pragma once
// The --summary file of a run: one JSON object written at exit, so a script or a test can
// check where a run ended without reading its log.
//
//   {"scene": 1, "level": 3, "gems": 70, "levelGems": 0, "gemsCollected": 0, "wallsOpened": 0,
//    "kickLevel": 2, "frames": 120,
//    "gameTime": 2.0, "levelsWon": 0, "levelsFailed": 0, "playerKilled": false,
//    "theme": "Tenvar", "player": {"x": -2.5, "y": 0, "z": 120.4, "yaw": -31.2},
//    "container": {"x": 0, "y": 0, "z": 120.4}, "abilities": ["Fire", "Turnado"], "agents": 50,
//    "enemiesKilled": 3, "encounters": {"started": 2, "won": 1, "timedOut": 1},
//    "store": {"CurrentLevelNumber": 3, ...}, "stateHash": "9c1f0e2a7b3d4c55"}
//
// gemsCollected (gems taken in this level) and wallsOpened (colour walls of this level that
// opened) are the track's figures.
// level, gems, levelGems, gemsCollected, wallsOpened, playerKilled and theme are null when no
// level scene is loaded;
// player (the character's world position in metres and its yaw in degrees, -180..180,
// negative when turned left) and container (its world position) are null when the level has
// none. abilities (the gained abilities by name, oldest first), agents (the live shadow-clone
// agents), enemiesKilled (knocked back, sealed or taken by an agent) and encounters are null
// when the level has no ability registry, agent parent or attack manager. stateHash (app/state_hash.h) is the run's exact fingerprint: the same build, script
// and seed give the same one, and so must any other build of the same code.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace sr {
class Engine;
}

namespace sr::app {

// What the play session counted and hashed during the run.
struct RunFacts {
  int levelsWon = 0;
  int levelsFailed = 0;
  std::uint64_t stateHash = 0;
};

nlohmann::json makeRunSummary(Engine& engine, const RunFacts& facts);

// Writes `summary` to `path`; false with `error` naming the path when it cannot.
bool writeRunSummary(const nlohmann::json& summary, const std::string& path, std::string* error);

}  // namespace sr::app

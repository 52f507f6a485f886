#pragma once
// The --summary file of a run: one JSON object written at exit, so a script or a test can
// check where a run ended without reading its log.
//
//   {"scene": 1, "level": 3, "gems": 70, "levelGems": 0, "kickLevel": 2, "frames": 120,
//    "gameTime": 2.0, "levelsWon": 0, "levelsFailed": 0, "playerKilled": false,
//    "theme": "Tenvar", "store": {"CurrentLevelNumber": 3, ...}}
//
// level, gems, levelGems, playerKilled and theme are null when no level scene is loaded.

#include <nlohmann/json.hpp>

#include <string>

namespace sr {
class Engine;
}

namespace sr::app {

struct RunCounts {
  int levelsWon = 0;
  int levelsFailed = 0;
};

nlohmann::json makeRunSummary(Engine& engine, const RunCounts& counts);

// Writes `summary` to `path`; false with `error` naming the path when it cannot.
bool writeRunSummary(const nlohmann::json& summary, const std::string& path, std::string* error);

}  // namespace sr::app

#pragma once
// A small level as the track's objects meet it: the managers (game, HUD with its gem box and
// gem effects, time scaler, audio with the gem and wall-button clips), a canvas, the
// character (tag "Player", its Player and capsule trigger, no model) and two clones (tag
// "PlayerClone", capsules) waiting off the track at x = 50. Each test adds its own track
// objects. Contacts go through the trigger physics: a test puts a runner on a spot and runs
// the frame whose physics step sees it.

#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "tests/support/engine_fixture.h"

#include <fstream>
#include <sstream>
#include <string>

namespace sr::test {

class TrackTest : public EngineTest {
 protected:
  TrackTest() {
    game::registerGameTypes(engine->registry());
    engine->log().setTracing(true);
  }

  static std::string sourceAsset(const std::string& relativePath) {
    std::ifstream in(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets/" + relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // `track`: more top-level objects, each a JSON object text with a leading comma.
  void loadLevel(const std::string& track, const std::string& gameName = "Tenvar") {
    assets.write("audio/mixer.json", sourceAsset("audio/mixer.json"));
    assets.write("sounds/gem.json", R"({"layers": [{"wave": "sine", "pitch": "A5", "durationSeconds": 0.1}]})");
    assets.write("sounds/wall.json", R"({"layers": [{"wave": "square", "pitch": "E4", "durationSeconds": 0.1}]})");
    assets.write("effects/sparkle.json", R"({"bursts": [{"timeSeconds": 0, "count": 4}], "lifetimeSeconds": 0.3,
        "speed": 1, "size": 0.1})");
    assets.write("templates/collect.json", R"({"name": "Collect", "position": [0, 1, 0], "components": [
        {"type": "ParticleEmitter", "effect": "effects/sparkle.json"}]})");
    assets.write("templates/gem_icon.json", R"({"name": "GemIcon", "components": [
        {"type": "UiRect", "size": [40, 40]}, {"type": "Image"}]})");
    assets.write("scenes/level.json", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "GameManager", "gameName": ")" + gameName + R"(", "gameCanvas": "Canvas"},
        {"type": "UIManager", "gemText": "Canvas/GemBox/GemText", "gemBox": "Canvas/GemBox",
         "collectGemVFX": {"template": "templates/collect.json"}, "gemIcon": {"template": "templates/gem_icon.json"}},
        {"type": "TimeScaler"}]},
      {"name": "Audio", "components": [
        {"type": "AudioManager", "lowAudioSource": "Audio/Effects", "collectGem": "sounds/gem.json",
         "wallButton": "sounds/wall.json"}],
       "children": [{"name": "Effects", "components": [{"type": "AudioSource", "group": "SFX"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "GemBox", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "position": [-40, 60], "size": [300, 110]}],
         "children": [{"name": "GemText", "components": [{"type": "UiRect"}, {"type": "Text", "text": "0"}]}]}]},
      {"name": "Main Camera", "position": [0, 7, -7.5], "rotation": [28, 0, 0], "components": [{"type": "Camera"}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "Player"},
        {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]},
      {"name": "Clone 1", "tag": "PlayerClone", "position": [50, 0, 0], "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]},
      {"name": "Clone 2", "tag": "PlayerClone", "position": [50, 0, 0], "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]})" +
                                            track + "]}");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/level.json")) << lastLog();
    frames(1);
  }

  // Puts the object at `path` on `spot` at once (not along the way there).
  void place(const std::string& path, Vec3 spot) {
    Object* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    o->setPosition(spot);
    if (auto* capsule = o->get<CapsuleCollider>()) capsule->teleported();
  }
  // Places each runner, then runs the frame that sees them there.
  void touch(std::initializer_list<std::pair<const char*, Vec3>> placements) {
    for (const auto& [path, spot] : placements) place(path, spot);
    frames(1);
  }

  std::string lastLog() { return engine->log().captured().empty() ? "" : engine->log().captured().back(); }
  int logCount(const std::string& fragment) {
    int n = 0;
    for (const std::string& line : engine->log().captured()) n += line.find(fragment) != std::string::npos;
    return n;
  }
  int plays(const char* clip) { return engine->audio().recorder().countOf(clip); }
  game::GameManager* manager() { return game::GameManager::instance(*engine); }
  game::Player* player() { return game::Player::instance(*engine); }
  bool exists(const std::string& path) { return find(path) != nullptr; }
};

}  // namespace sr::test

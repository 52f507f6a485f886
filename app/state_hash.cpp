/*
 * Writes the engine's state as text and folds that text into the hash of the run's log. Numbers go
 * in as bit patterns and store entries are sorted, so equal states give equal bytes.
 */
#include "app/state_hash.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sr::app {
namespace {

// Eight digits with leading zeros: 1.0f gives 3f800000, and 0.0f and -0.0f differ (00000000,
// 80000000).
std::string bits(float value) {
  std::uint32_t b = 0;
  std::memcpy(&b, &value, sizeof b);
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(b));
  return text;
}

std::string bits(double value) {
  std::uint64_t b = 0;
  std::memcpy(&b, &value, sizeof b);
  return hashText(b);
}

// A parent's line comes before its children's, which follow in child order; inactive objects are
// written too.
void describeTree(const Object& object, std::string& text) {
  const Vec3 p = object.position();
  text += "object " + object.path() + (object.activeInHierarchy() ? " active " : " inactive ") + bits(p.x) + " " +
          bits(p.y) + " " + bits(p.z) + "\n";
  for (int i = 0; i < object.childCount(); ++i) describeTree(*object.child(i), text);
}

}  // namespace

std::string endStateText(Engine& engine) {
  std::string text = "frames " + std::to_string(engine.clock().frameCount()) + "\n";
  text += "gameTime " + bits(engine.clock().gameTime()) + "\n";
  text += "scene " + std::to_string(engine.scenes().activeIndex()) + "\n";
  if (const game::GameManager* manager = game::GameManager::instance(engine))
    text += "level " + std::to_string(manager->currentLevel()) + " gems " + std::to_string(manager->gemAmount()) +
            " levelGems " + std::to_string(manager->currentLevelGainedGem) + "\n";
  else
    text += "no level\n";
  auto entries = engine.store().entries();
  // Sorting keeps the order in which the store returns its entries out of the hash.
  std::sort(entries.begin(), entries.end());
  for (const auto& [key, value] : entries) text += "store " + key + " " + std::to_string(value) + "\n";
  for (const Object* root : engine.world().roots())
    if (root) describeTree(*root, text);
  return text;
}

// `logLines` is a copy, so the caller's running hash stays as it was.
std::uint64_t stateHash(Engine& engine, Fnv1a logLines) {
  logLines.add(endStateText(engine));
  return logLines.value();
}

// Leading zeros keep the width fixed: 255 gives 00000000000000ff.
std::string hashText(std::uint64_t hash) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace sr::app

#include "game/finale/score_tower_indicator.h"

#include "engine/runtime/engine.h"
#include "engine/tween/tween_system.h"

#include <cstdio>
#include <string>

namespace sr::game {

namespace {
// A float as the log prints it: up to six significant digits.
std::string decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
}  // namespace

void ScoreTowerIndicator::onCreate() { registerClassInstance(*this); }

void ScoreTowerIndicator::moveTo(float destination) {
  const float y = object().localPosition().y;
  // The two numbers run together, as the tower's log has always shown them.
  engine().log().info("MOVE TO: " + decimal(destination) + decimal(y));
  engine().tweens().moveLocalY(object(), y + destination, MoveSeconds).setEase(Ease::InOutSine).setDelay(MoveDelaySeconds);
}

}  // namespace sr::game

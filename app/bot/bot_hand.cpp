#include "app/bot/bot_hand.h"

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "platform/runner/pointer_queue.h"

#include <algorithm>
#include <optional>

namespace sr::app::bot {

double BotHand::comingFrame() const {
  // Within the coming frame: the queue gives an event to the first frame that ends at or
  // after its time.
  return engine_.clock().gameTime() + 0.5 * static_cast<double>(pointer_.frameSeconds());
}

void BotHand::put(bool down, Vec2 at) {
  pointer_.schedule({comingFrame(), down, at});
  down_ = down;
  at_ = at;
}

Vec2 BotHand::gripPoint() const {
  // The middle of the lower screen, or the first point below it that no button covers.
  const float width = engine_.screen().widthPixels();
  const float height = engine_.screen().heightPixels();
  for (float y : {0.7f, 0.6f, 0.8f, 0.5f, 0.9f, 0.4f}) {
    const Vec2 p{0.5f * width, y * height};
    if (!engine_.ui().buttonAt(p)) return p;
  }
  return {0.5f * width, 0.7f * height};
}

void BotHand::steer(float axis) {
  const float width = engine_.screen().widthPixels();
  if (!down_) {
    put(true, gripPoint());
    return;
  }
  // "Mouse X" reads pixels per 60th of a second times the sensitivity.
  const float sensitivity = engine_.pointer().mouseAxisSensitivity();
  const float frame = pointer_.frameSeconds();
  const float pixels = sensitivity > 0 ? std::clamp(axis, -1.0f, 1.0f) / sensitivity * (frame / PointerInput::AxisFrameSeconds) : 0;
  const float x = at_.x + pixels;
  if (x < 0.1f * width || x > 0.9f * width) {  // out of room: lift, and grip again next frame
    lift();
    return;
  }
  put(true, {x, at_.y});
}

void BotHand::lift() {
  if (down_) put(false, at_);
}

bool BotHand::tap(const Button& button) {
  if (down_) {
    lift();
    return false;
  }
  UiRect* rectOf = button.object().get<UiRect>();
  if (!rectOf) return false;
  const ScreenRect rect = rectOf->screenRect();
  UiSystem& ui = engine_.ui();
  std::optional<Vec2> spot;
  if (ui.buttonAt(rect.center()) == &button) spot = rect.center();
  for (int i = 0; i < 25 && !spot; ++i) {
    const Vec2 p{rect.left + rect.width() * (0.1f + 0.2f * static_cast<float>(i % 5)),
                 rect.top + rect.height() * (0.1f + 0.2f * static_cast<float>(i / 5))};
    if (ui.buttonAt(p) == &button) spot = p;
  }
  if (!spot) return false;
  pointer_.schedule({comingFrame(), true, *spot});
  pointer_.schedule({comingFrame(), false, *spot});
  down_ = false;
  at_ = *spot;
  return true;
}

}  // namespace sr::app::bot

#include "app/script_player.h"

#include "engine/runtime/engine.h"
#include "engine/input/swipe_detector.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "platform/input/key_buttons.h"
#include "platform/runner/input_recorder.h"
#include "platform/runner/pointer_queue.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <variant>

namespace sr::app {
namespace {
// "input: line 4 (0.300 s): ". Script events are played between frames, so the log's own
// time stamp is the end of the frame before; the event's time says which frame it joins.
std::string linePrefix(const InputEvent& event) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", event.atSeconds);
  return "input: line " + std::to_string(event.line) + " (" + time + " s): ";
}

std::string pixels(float p) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(p));
  return text;
}
}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, PointerQueue& pointer, const InputScript& script)
    : engine_(engine), pointer_(pointer), frameTimes_(script.frameTimes) {
  float width = engine.screen().widthPixels();
  float height = engine.screen().heightPixels();
  Vec2 last;
  bool down = false;
  for (const InputEvent& e : script.events) {
    const Vec2 at{e.xPixels ? e.x : e.x * width, e.yPixels ? e.y : e.y * height};
    switch (e.verb) {
      case InputEvent::Verb::Down:
      case InputEvent::Verb::Move:
        // A move while up only places the pointer; a press comes from down.
        down = down || e.verb == InputEvent::Verb::Down;
        last = at;
        pointer.schedule({e.atSeconds, down, at});
        break;
      case InputEvent::Verb::Up:
        down = false;
        pointer.schedule({e.atSeconds, false, last});
        break;
      case InputEvent::Verb::Drag: {
        const Vec2 to{e.toXPixels ? e.toX : e.toX * width, at.y};
        pointer.scheduleDrag(e.atSeconds, at, to, e.durationSeconds);
        last = to;
        down = false;
        pointerEndSeconds_ = std::max(pointerEndSeconds_, e.atSeconds + e.durationSeconds + pointer.frameSeconds());
        break;
      }
      case InputEvent::Verb::Screen:
        width = e.x;
        height = e.y;
        betweenFrames_.push_back(e);
        break;
      case InputEvent::Verb::Button:
      case InputEvent::Verb::Swipe:
      case InputEvent::Verb::SwipeCancel:
      case InputEvent::Verb::Key:
      case InputEvent::Verb::Steer: betweenFrames_.push_back(e); break;
    }
    pointerEndSeconds_ = std::max(pointerEndSeconds_, e.atSeconds);
  }
}

void ScriptPlayer::beforeFrame() {
  // An event belongs to the first frame that ends at or after its time, as the queued
  // pointer events do.
  const Clock& clock = engine_.clock();
  const double frameEnd = clock.gameTime() + Clock::countedSeconds(frameSeconds(clock.frameCount())) + 1e-9;
  while (next_ < betweenFrames_.size() && betweenFrames_[next_].atSeconds <= frameEnd) {
    const InputEvent& e = betweenFrames_[next_++];
    switch (e.verb) {
      case InputEvent::Verb::Button: pressButton(e); break;
      case InputEvent::Verb::Key: pressKey(e); break;
      case InputEvent::Verb::Steer: engine_.pointer().setMouseXFromKeys(e.steer); break;
      case InputEvent::Verb::Screen: engine_.screen().setSize(e.x, e.y); break;
      default: swipe(e); break;
    }
  }
}

float ScriptPlayer::frameSeconds(std::uint64_t index) const { return frameTimes_.at(index, pointer_.frameSeconds()); }

void ScriptPlayer::pressKey(const InputEvent& event) {
  // As the window's keys press: the same lookup and the same line when nothing is showing.
  if (recorder_) recorder_->keyPressed(event.key);
  if (!pressButtonForKey(engine_.ui(), event.key))
    engine_.log().info(std::string("keys: ") + keyActionName(event.key) + ": no such button is showing");
}

bool ScriptPlayer::finished(double now) const { return next_ >= betweenFrames_.size() && now >= pointerEndSeconds_; }

void ScriptPlayer::pressButton(const InputEvent& event) {
  const std::string what = describeButton(event.operation, event.argument);
  const std::string line = linePrefix(event);
  const bool anyArgument = std::holds_alternative<std::monostate>(event.argument);
  UiSystem& ui = engine_.ui();
  Button* button = ui.findVisibleButton(event.operation, anyArgument ? nullptr : &event.argument);
  if (!button) {
    engine_.log().info(line + "no visible button bound to " + what + "; press skipped");
    return;
  }
  if (engine_.pointer().held()) {
    engine_.log().info(line + "the pointer is held down (by the script's down or drag); press of " + what +
                       " skipped");
    return;
  }
  // A finger lands on a part of the button that nothing covers: the centre, or else the first
  // free point of a 5 x 5 grid over it.
  const ScreenRect rect = button->object().get<UiRect>()->screenRect();
  std::optional<Vec2> spot;
  const Vec2 centre = rect.center();
  if (ui.buttonAt(centre) == button) spot = centre;
  for (int i = 0; i < 25 && !spot; ++i) {
    const Vec2 p{rect.left + rect.width() * (0.1f + 0.2f * static_cast<float>(i % 5)),
                 rect.top + rect.height() * (0.1f + 0.2f * static_cast<float>(i / 5))};
    if (ui.buttonAt(p) == button) spot = p;
  }
  if (!spot) {
    Button* cover = ui.buttonAt(centre);
    engine_.log().info(line + "the button " + button->object().path() + " bound to " + what +
                       " is covered by " + (cover ? cover->object().path() : std::string("a button")) +
                       "; press skipped");
    return;
  }
  engine_.log().trace(line + "tap at (" + pixels(spot->x) + ", " + pixels(spot->y) + ") on " +
                      button->object().path() + " (" + what + ")");
  // Down and up before the frame: its input stage sees a press and a release, and the UI
  // presses the topmost button at the press point, as for a quick tap of a finger.
  engine_.pointer().setPointer(true, *spot);
  engine_.pointer().setPointer(false, *spot);
}

void ScriptPlayer::swipe(const InputEvent& event) {
  const std::string what = event.verb == InputEvent::Verb::Swipe ? "swipe " + event.direction : "swipe-cancel";
  if (engine_.input().swipeDetectorCount() == 0) {
    engine_.log().info(linePrefix(event) + what + " skipped: no swipe detector is listening");
    return;
  }
  if (event.verb == InputEvent::Verb::SwipeCancel) {
    if (recorder_) recorder_->swipeCancelled();
    engine_.input().queueSwipeCancel();
    return;
  }
  if (recorder_) recorder_->swipe(event.direction);
  for (std::size_t i = 0; i < EnumNames<SwipeDirection>::names.size(); ++i)
    if (event.direction == EnumNames<SwipeDirection>::names[i])
      engine_.input().queueSwipe(static_cast<SwipeDirection>(i));
}

}  // namespace sr::app

#include "app/script_player.h"

#include "engine/core/engine.h"
#include "platform/headless/headless_runner.h"

#include <algorithm>

namespace sr::app {

ScriptPlayer::ScriptPlayer(Engine& engine, HeadlessRunner& runner, const std::vector<InputEvent>& events)
    : engine_(engine), runner_(runner) {
  const float width = engine.pointer().screenWidth();
  const float height = engine.pointer().screenHeight();
  Vec2 last;
  bool down = false;
  for (const InputEvent& e : events) {
    const Vec2 at{e.x * width, e.y * height};
    switch (e.verb) {
      case InputEvent::Verb::Down:
      case InputEvent::Verb::Move:
        // A move while up only places the pointer; a press comes from down.
        down = down || e.verb == InputEvent::Verb::Down;
        last = at;
        runner.schedule({e.atSeconds, down, at});
        break;
      case InputEvent::Verb::Up:
        down = false;
        runner.schedule({e.atSeconds, false, last});
        break;
      case InputEvent::Verb::Drag: {
        const Vec2 to{e.toX * width, e.y * height};
        runner.scheduleDrag(e.atSeconds, at, to, e.durationSeconds);
        last = to;
        down = false;
        pointerEndSeconds_ = std::max(pointerEndSeconds_, e.atSeconds + e.durationSeconds + runner.frameSeconds());
        break;
      }
      case InputEvent::Verb::Button:
      case InputEvent::Verb::Swipe:
      case InputEvent::Verb::SwipeCancel: betweenFrames_.push_back(e); break;
    }
    pointerEndSeconds_ = std::max(pointerEndSeconds_, e.atSeconds);
  }
}

void ScriptPlayer::beforeFrame() {
  // An event belongs to the first frame that ends at or after its time, as the runner's
  // pointer events do.
  const double frameEnd = engine_.clock().gameTime() + runner_.frameSeconds() + 1e-9;
  while (next_ < betweenFrames_.size() && betweenFrames_[next_].atSeconds <= frameEnd) {
    const InputEvent& e = betweenFrames_[next_++];
    if (e.verb == InputEvent::Verb::Button) pressButton(e);
    else swipe(e);
  }
}

bool ScriptPlayer::finished(double now) const { return next_ >= betweenFrames_.size() && now >= pointerEndSeconds_; }

void ScriptPlayer::pressButton(const InputEvent& event) {
  engine_.log().info("input: line " + std::to_string(event.line) + ": no visible button bound to " +
                     describeButton(event.operation, event.argument) +
                     "; press skipped (this build has no UI buttons yet)");
}

void ScriptPlayer::swipe(const InputEvent& event) {
  engine_.log().info("input: line " + std::to_string(event.line) + ": " +
                     (event.verb == InputEvent::Verb::Swipe ? "swipe " + event.direction : std::string("swipe-cancel")) +
                     " skipped: this build has no swipe detector yet");
}

}  // namespace sr::app

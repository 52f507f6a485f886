#include "engine/ui/screen_flash.h"

#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>

namespace sr {

void ScreenFlash::onStart() {
  if (!flashing_) apply();  // hidden until the first flash
}

void ScreenFlash::flash(Color color, float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  color_ = color;
  seconds_ = seconds;
  startTime_ = engine().clock().gameTime();
  flashing_ = true;
  apply();
}

float ScreenFlash::alphaNow() const {
  if (!flashing_) return 0;
  const double left = 1.0 - (engine().clock().gameTime() - startTime_) / seconds_;
  return static_cast<float>(color_.a * std::clamp(left, 0.0, 1.0));
}

void ScreenFlash::update() {
  if (!flashing_) return;
  if (engine().clock().gameTime() - startTime_ >= seconds_) flashing_ = false;
  apply();
}

void ScreenFlash::apply() {
  Image* shown = image.get();
  if (!shown) return;
  Color c = color_;
  c.a = alphaNow();
  shown->color = c;
  // The image's object shows only during a flash; when it is this component's own object,
  // it stays active and is drawn fully transparent instead.
  if (&shown->object() != &object()) shown->object().setActive(flashing_);
}

}  // namespace sr

/*
 * Fits a canvas to the screen by one axis and derives the other extent from that same scale.
 * Placement runs before the canvas registers with the UI system, and again at each layout.
 */
#include "engine/ui/canvas.h"

#include "engine/runtime/engine.h"

#include <algorithm>

namespace sr {

float Canvas::scale() const {
  const Screen& screen = object().engine().screen();
  // A 540-pixel-wide screen with reference width 1080 gives 0.5.
  if (match == CanvasMatch::Width) return screen.widthPixels() / std::max(referenceSize.x, 1.0f);
  return screen.heightPixels() / std::max(referenceSize.y, 1.0f);
}

Vec2 Canvas::size() const {
  const Screen& screen = object().engine().screen();
  float s = scale();
  return {screen.widthPixels() / s, screen.heightPixels() / s};
}

void Canvas::applyPlacement() {
  Object& o = object();
  float s = scale();
  // Compare before writing: every write marks the whole UI tree's transforms for recompute.
  if (o.position() != Vec3::zero()) o.setPosition(Vec3::zero());
  Quat q = o.rotation();
  if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) o.setRotation(Quat::identity());
  Vec3 parentScale = o.parent() ? o.parent()->lossyScale() : Vec3::one();
  auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
  // Dividing by the parent's world scale cancels it: s 0.5 under a parent of 2 gives local 0.25. A
  // zero parent axis leaves the value undivided.
  Vec3 local{divide(s, parentScale.x), divide(s, parentScale.y), divide(1, parentScale.z)};
  if (o.localScale() != local) o.setLocalScale(local);
}

void Canvas::onEnable() {
  applyPlacement();
  engine().ui().addCanvas(*this);
}

void Canvas::onDisable() { engine().ui().removeCanvas(*this); }

}  // namespace sr

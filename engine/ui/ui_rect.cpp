#include "engine/ui/ui_rect.h"

#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace sr {

namespace {
Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 between(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

LocalFrame parentFrameOf(const Object& object) {
  if (const Canvas* canvas = object.get<Canvas>()) return canvas->frame();
  if (const UiRect* rect = object.get<UiRect>()) return rect->frame();
  return {};
}

ScreenRect screenRectOf(const Object& object, const LocalFrame& frame) {
  Vec3 p = object.position();
  Vec3 s = object.lossyScale();
  float x0 = p.x + s.x * frame.min.x, x1 = p.x + s.x * (frame.min.x + frame.size.x);
  float y0 = p.y + s.y * frame.min.y, y1 = p.y + s.y * (frame.min.y + frame.size.y);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Vec2 UiRect::extent() const {
  LocalFrame parent = object().parent() ? parentFrameOf(*object().parent()) : LocalFrame{};
  return times(anchorMax - anchorMin, parent.size) + size;
}

LocalFrame UiRect::frame() const {
  Vec2 e = extent();
  return {times(pivot, e) * -1.0f, e};
}

Vec2 UiRect::anchorReference(const LocalFrame& parent) const {
  return parent.min + times(parent.size, between(anchorMin, anchorMax, pivot));
}

void UiRect::takeInMove() {
  Vec3 local = object().localPosition();
  if (applied_ && (local.x != appliedLocal_.x || local.y != appliedLocal_.y))
    position = Vec2{local.x, local.y} - appliedReference_;
}

LocalFrame UiRect::applyIn(const LocalFrame& parent) {
  Vec2 e = times(anchorMax - anchorMin, parent.size) + size;
  LocalFrame own{times(pivot, e) * -1.0f, e};
  // The canvas places its own object; a UiRect beside it only describes nothing.
  if (object().get<Canvas>()) return own;
  takeInMove();
  Vec2 reference = anchorReference(parent);
  Vec2 target = reference + position;
  Vec3 local = object().localPosition();
  if (local.x != target.x || local.y != target.y) object().setLocalPosition({target.x, target.y, local.z});
  applied_ = true;
  appliedLocal_ = target;
  appliedReference_ = reference;
  return own;
}

namespace {
// Lays out `object` after its parents, up to the canvas, and returns its frame.
LocalFrame layOutUpwards(Object& object) {
  if (Canvas* canvas = object.get<Canvas>()) {
    canvas->applyPlacement();
    return canvas->frame();
  }
  LocalFrame parent = object.parent() ? layOutUpwards(*object.parent()) : LocalFrame{};
  UiRect* rect = object.get<UiRect>();
  return rect ? rect->applyIn(parent) : LocalFrame{};
}
}  // namespace

ScreenRect UiRect::screenRect() { return screenRectOf(object(), layOutUpwards(object())); }

void UiRect::onCreate() {
  Object* parent = object().parent();
  applyIn(parent ? parentFrameOf(*parent) : LocalFrame{});
}

// Shown and hidden are reported for the object that was itself shown or hidden, so showing
// a panel prints one line, not one per element in it. A hide is exact: the disable hooks run
// while the activity flags are being updated, parents first, so only the hidden object has
// its own flag off. A show is told apart by what this element saw last: it was hidden
// itself (or started hidden in its file) and is now shown; elements that come and go with a
// parent never were.
void UiRect::onEnable() {
  bool itself = everEnabled_ ? hiddenItself_ : startsHidden_;
  everEnabled_ = true;
  hiddenItself_ = false;
  if (itself) engine().ui().traceShown(object());
}

void UiRect::onDisable() {
  if (object().activeSelf()) return;  // hidden with a parent, or only this component disabled
  hiddenItself_ = true;
  engine().ui().traceHidden(object());
}

void UiRect::onBeforeFieldsWritten() { takeInMove(); }

void UiRect::onAfterFieldsRead() { startsHidden_ = !object().activeSelf(); }

}  // namespace sr

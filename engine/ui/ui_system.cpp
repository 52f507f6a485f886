/*
 * Drives the screen UI through one tree walk with three uses: layout alone, collecting button
 * rectangles, or collecting what is drawn. The walk sorts and places the canvases, then goes down
 * each tree parents first, so a rectangle is final by the time it is recorded. Hit tests and
 * binding searches read the collected buttons backwards, since later means on top. The button list
 * is emptied by each walk and the frame is refilled by each gather, so neither outlives the next
 * one.
 */
#include "engine/ui/ui_system.h"

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_text.h"

#include <algorithm>
#include <cmath>

namespace sr {

// ---- the input stage

void UiSystem::dispatchPointer() {
  PointerInput& pointer = engine_.pointer();
  // buttonAt() lays everything out as part of its search, so layOut() is needed only in frames
  // without a press.
  if (!pointer.pressedThisFrame()) {
    layOut();
    return;
  }
  if (Button* button = buttonAt(pointer.pressPosition())) press(*button);
}

// ---- layout and hit tests

void UiSystem::layOut() { walk(Collect::Nothing); }

Button* UiSystem::buttonAt(Vec2 screenPoint) {
  walk(Collect::Buttons);
  // Backwards, because buttons_ is in draw order. A button that is not interactable is passed over
  // rather than blocking, so a press can reach one beneath it.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
    if (it->button->interactable && it->rect.contains(screenPoint)) return it->button;
  return nullptr;
}

// ---- buttons by binding

Button* UiSystem::findVisibleButton(std::string_view operation, const OperationArgument* argument) {
  walk(Collect::Buttons);
  // interactable is not tested here, so the match may be a button that press() then refuses.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    const Button& b = *it->button;
    if (b.operation == operation && (!argument || b.argument == *argument)) return it->button;
  }
  return nullptr;
}

bool UiSystem::isVisible(Button& button) {
  if (!button.isActiveAndEnabled()) return false;
  const Canvas* canvas = button.object().getInParent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  UiRect* rect = button.object().get<UiRect>();
  // screenRect() lays out the button and its parents first, so the answer holds even if something
  // moved since the last walk.
  return rect && !rect->screenRect().empty();
}

bool UiSystem::press(Button& button) {
  Log& log = engine_.log();
  // Visibility is tested first, so a button that is both hidden and not interactable is reported
  // as not visible.
  const char* refusal = !isVisible(button) ? "not visible" : !button.interactable ? "not interactable" : nullptr;
  if (log.tracing()) {
    std::string what = button.operation;
    std::string argument = describeArgument(button.argument);
    if (!argument.empty()) what += " " + argument;
    log.trace(std::string(refusal ? "ui: not pressed " : "ui: pressed ") + button.object().path() + " (" + what +
              (refusal ? std::string(", ") + refusal : std::string()) + ")");
  }
  if (refusal) return false;
  // Comes after the trace, so the press is logged before anything the operation logs. No walk is
  // running by now, so the operation may show or hide canvases.
  button.invoke();
  return true;
}

// ---- the presentation stage

const UiFrame& UiSystem::gatherFrame() {
  frame_.items.clear();
  walk(Collect::Drawables);
  frame_.worldTexts.clear();
  const RenderSystem& render = engine_.render();
  for (const WorldText* t : worldTexts_) {
    const Object& o = t->object();
    WorldTextItem item;
    item.text = t->text;
    item.position = o.position();
    item.rotation = o.rotation();
    item.scale = o.lossyScale();
    item.lineHeightMeters = t->fontSizeMeters;
    item.color = t->color;
    item.alignment = t->alignment;
    // The line's height on screen is the distance between its foot and its top, both
    // projected by the camera, so labels and the scene share one projection.
    float worldLineHeight = t->fontSizeMeters * item.scale.y;
    item.screenPosition = render.worldToScreen(item.position);
    Vec3 top = render.worldToScreen(item.position + o.up() * worldLineHeight);
    // Both points must be in front of the camera, otherwise the height stays 0. With the foot at
    // (300, 800) and the top at (300, 760) the line is 40 pixels tall.
    if (item.screenPosition.z > 0 && top.z > 0)
      item.lineHeightPixels = Vec2{top.x - item.screenPosition.x, top.y - item.screenPosition.y}.length();
    frame_.worldTexts.push_back(item);
  }
  return frame_;
}

void UiSystem::addImageItem(const Image& image, const ScreenRect& rect) {
  UiDrawItem item;
  item.kind = UiDrawKind::Image;
  item.rect = rect;
  item.color = image.color;
  item.sprite = image.sprite;
  item.visibleRect = image.visibleRect(rect);
  item.imageType = image.imageType;
  item.fillMethod = image.fillMethod;
  item.fillReversed = image.fillReversed;
  item.fillAmount = image.fillAmount();
  frame_.items.push_back(item);
}

void UiSystem::addTextItem(const Text& text, const ScreenRect& rect, float pixelScale) {
  UiDrawItem item;
  item.kind = UiDrawKind::Text;
  item.rect = rect;
  item.visibleRect = rect;
  item.color = text.color;
  item.text = text.text;
  // A font size of 40 under a scale of 0.5 gives 20 pixels; walkObject passes the absolute scale,
  // so -0.5 gives 20 too.
  item.lineHeightPixels = text.fontSizePixels * pixelScale;
  item.alignment = text.alignment;
  frame_.items.push_back(item);
}

// ---- the walk

void UiSystem::sortCanvases() {
  // A handful of canvases at most; std::sort does not allocate.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    // Keys compare index by index and a prefix sorts first: {1}, then {1, 2}, then {2}. A parent
    // therefore precedes what lies under it.
    return a.treeKey < b.treeKey;
  });
}

void UiSystem::walk(Collect collect) {
  buttons_.clear();
  sortCanvases();
  // Layout runs no hooks, so no canvas comes or goes during the walk.
  for (const CanvasEntry& entry : canvases_) {
    Canvas& canvas = *entry.canvas;
    canvas.applyPlacement();
    walkObject(canvas.object(), canvas.frame(), true, collect);
  }
}

void UiSystem::walkObject(Object& object, const LocalFrame& parent, bool isRoot, Collect collect) {
  LocalFrame own = parent;
  UiRect* rect = object.get<UiRect>();
  if (!isRoot) {
    if (object.get<Canvas>()) return;  // a canvas of its own, walked in its turn
    // Without a UiRect the frame is empty, so children are anchored to this object's origin.
    own = rect ? rect->applyIn(parent) : LocalFrame{};
  }
  if (collect == Collect::Buttons) {
    Button* button = object.get<Button>();
    if (button && button->enabled() && rect) {
      ScreenRect r = screenRectOf(object, own);
      if (!r.empty()) buttons_.push_back({button, r});
    }
  } else if (collect == Collect::Drawables) {
    const Image* image = object.get<Image>();
    const Text* text = object.get<Text>();
    if ((image && image->enabled()) || (text && text->enabled())) {
      ScreenRect r = screenRectOf(object, own);
      float pixelScale = std::fabs(object.lossyScale().y);
      if (image && image->enabled()) addImageItem(*image, r);
      if (text && text->enabled()) addTextItem(*text, r, pixelScale);
    }
  }
  for (int i = 0; i < object.childCount(); ++i) {
    Object& child = *object.child(i);
    // The child's own flag is enough: the descent ends at an inactive object, so nothing below it
    // is reached.
    if (child.activeSelf()) walkObject(child, own, false, collect);
  }
}

// ---- registration

void UiSystem::addCanvas(Canvas& canvas) {
  CanvasEntry entry{&canvas, {}};
  const Object* o = &canvas.object();
  // Climbs to the root collecting sibling indices, then adds the root's index and reverses. A
  // canvas with sibling index 2 under root 1 collects {2, 1} and keeps {1, 2}.
  for (; o->parent(); o = o->parent()) entry.treeKey.push_back(o->siblingIndex());
  const auto& roots = engine_.world().roots();
  entry.treeKey.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
  std::reverse(entry.treeKey.begin(), entry.treeKey.end());
  canvases_.push_back(std::move(entry));
}

// Must run before the canvas is destroyed, as the entries hold plain pointers that walk() follows.
void UiSystem::removeCanvas(Canvas& canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const CanvasEntry& e) { return e.canvas == &canvas; }),
                  canvases_.end());
}

void UiSystem::addWorldText(WorldText& text) { worldTexts_.push_back(&text); }

void UiSystem::removeWorldText(WorldText& text) {
  worldTexts_.erase(std::remove(worldTexts_.begin(), worldTexts_.end(), &text), worldTexts_.end());
}

void UiSystem::traceShown(const Object& object) {
  Log& log = engine_.log();
  if (log.tracing()) log.trace("ui: shown " + object.path());
}

void UiSystem::traceHidden(const Object& object) {
  Log& log = engine_.log();
  if (log.tracing()) log.trace((object.destroyPending() ? "ui: removed " : "ui: hidden ") + object.path());
}

}  // namespace sr

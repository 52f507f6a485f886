#pragma once
// UiSystem: the engine's screen-space UI. It knows the active canvases and world texts,
// lays the canvases out, sends pointer presses to buttons, lets scripts find and press
// buttons by their binding, and lists what renderers draw.
//
// Frame stages: dispatchPointer() runs in the input stage, right after the pointer is
// latched: it lays every canvas out for the current screen, then, if the primary pointer
// was pressed this frame, presses the topmost visible button under it (one button at most).
// Buttons act on the press (not the release), so a tap counts in the frame it lands.
// gatherFrame() runs in the presentation stage and lists what backends draw (UiFrame).
//
// Draw order and "topmost": canvases by sortOrder, then tree order; inside a canvas, tree
// order depth first, a parent before its children and children in sibling order; on one
// object its Image before its Text. Later is drawn on top. A button is visible when its
// object is active in the hierarchy, the Button is enabled, it lies under an active canvas
// and its rectangle is not empty; the pointer only presses visible, interactable buttons.
//
// Tracing (Log::tracing): "ui: shown <path>" and "ui: hidden <path>" for the UI object
// that was itself shown or hidden (not every element under it), "ui: removed <path>" when
// it is destroyed, and "ui: pressed <path> (<operation> <argument>)".

#include "engine/core/operation_argument.h"
#include "engine/math/vec.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/ui_frame.h"

#include <string_view>
#include <vector>

namespace sr {

class Button;
class Canvas;
class Engine;
class Image;
class Object;
struct LocalFrame;
class Text;
class WorldText;

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // ---- the input stage
  // Lays out, then presses the topmost visible button under a pointer press of this frame.
  void dispatchPointer();

  // ---- layout and hit tests
  // Places every active canvas for the current screen and lays out its tree. Cheap when
  // nothing moved; reading a UiRect's screenRect() lays out that element on its own.
  void layOut();
  // The topmost visible, interactable button whose rectangle contains `screenPoint`
  // (pixels, y down), or nullptr. Lays out first.
  Button* buttonAt(Vec2 screenPoint);

  // ---- buttons by binding (scripts, tests)
  // The topmost visible button bound to `operation` with `argument` (nullptr: any
  // argument; arguments compare by kind and value), or nullptr.
  Button* findVisibleButton(std::string_view operation, const OperationArgument* argument = nullptr);
  // Presses `button` as the pointer would: refused (false, and a trace line) when it is not
  // visible or not interactable; otherwise calls its operation and returns true.
  bool press(Button& button);
  bool isVisible(Button& button);

  // ---- the presentation stage
  // Lays every canvas out for the current screen and gathers the visible images and texts
  // of every active canvas in draw order, and the active world texts. Called by
  // RenderSystem::present; the result stays readable until the next gather.
  const UiFrame& gatherFrame();
  const UiFrame& lastFrame() const { return frame_; }

  // ---- called by UI components from their hooks
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  void addWorldText(WorldText& text);
  void removeWorldText(WorldText& text);
  void traceShown(const Object& object);
  void traceHidden(const Object& object);

 private:
  struct CanvasEntry {
    Canvas* canvas;
    std::vector<int> treeKey;  // root index, then sibling indices: tree order, taken when shown
  };
  struct ButtonSpot {
    Button* button;
    ScreenRect rect;
  };
  enum class Collect { Nothing, Buttons, Drawables };

  // Lays out every active canvas in draw order; collects buttons or drawables on the way.
  void walk(Collect collect);
  void walkObject(Object& object, const LocalFrame& parent, bool isRoot, Collect collect);
  void sortCanvases();
  void addImageItem(const Image& image, const ScreenRect& rect);
  void addTextItem(const Text& text, const ScreenRect& rect, float pixelScale);

  Engine& engine_;
  std::vector<CanvasEntry> canvases_;
  std::vector<WorldText*> worldTexts_;
  std::vector<ButtonSpot> buttons_;  // scratch, kept to avoid allocating every frame
  UiFrame frame_;
};

}  // namespace sr

/*
 * Turns raw page events into calls on the engine's pointer, steering and UI. The constructor
 * registers free functions with the browser and hands them the object's address; each casts it
 * back and calls a public method, which scales positions to screen pixels before the pointer
 * tracker gets them. A key is looked up as an action, then goes to the steering state and, on a
 * fresh press, to a UI button. The destructor clears the same callbacks, so none can fire with a
 * dangling object.
 */
#include "platform/web/input/browser_input.h"

#include "engine/log/log.h"
#include "platform/input/key_buttons.h"
#include "platform/web/input/dom_keys.h"

#include <emscripten/html5.h>

namespace sr {
namespace {

const char* const Window = EMSCRIPTEN_EVENT_TARGET_WINDOW;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto& input = *static_cast<BrowserInput*>(user);
  // Touch end and touch cancel both count as a lift, so a gesture the system takes over does not
  // leave a finger held.
  const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The list also carries fingers that did not change: without this test, a resting finger 0
    // would be reported as lifted when finger 1 lifts.
    if (t.isChanged) input.touch(static_cast<int>(t.identifier), down, t.clientX, t.clientY);
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made of the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto& input = *static_cast<BrowserInput*>(user);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    input.mouseMoved(event->clientX, event->clientY);
    return EM_FALSE;
  }
  if (event->button != 0) return EM_FALSE;  // the left button only
  input.mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, event->clientX, event->clientY);
  return EM_FALSE;  // the page's own handlers (the sound's unlock) still see it
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
  return static_cast<BrowserInput*>(user)->key(event->key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat);
}

}  // namespace

BrowserInput::BrowserInput(WebGlCanvas& canvas, PointerInput& pointer, UiSystem& ui, Log& log)
    : canvas_(canvas), ui_(ui), log_(log), pointer_(pointer) {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, this, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(target, this, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(target, this, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(target, this, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(target, this, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(Window, this, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(Window, this, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(Window, this, EM_FALSE, onKey);
  emscripten_set_keyup_callback(Window, this, EM_FALSE, onKey);
}

BrowserInput::~BrowserInput() {
  // The selector is read from the canvas again, so the canvas must still exist here; WebRunner's
  // destructor resets its input first.
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(Window, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(Window, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(Window, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(Window, nullptr, EM_FALSE, nullptr);
}

Vec2 BrowserInput::toScreen(double cssX, double cssY) const {
  // Read at each event, so a changed ratio counts at once: at ratio 2, CSS position (100, 50)
  // becomes screen pixel (200, 100).
  const double ratio = canvas_.pixelRatio();
  return {static_cast<float>(cssX * ratio), static_cast<float>(cssY * ratio)};
}

void BrowserInput::touch(int identifier, bool down, double cssX, double cssY) {
  pointer_.finger(identifier, down, toScreen(cssX, cssY));
}

void BrowserInput::mouseButton(bool down, double cssX, double cssY) {
  pointer_.mouseButton(down, toScreen(cssX, cssY), false);
}

void BrowserInput::mouseMoved(double cssX, double cssY) { pointer_.mouseMoved(toScreen(cssX, cssY), false); }

bool BrowserInput::key(const std::string& domKey, bool down, bool repeat) {
  const KeyAction action = keyActionOfDomKey(domKey);
  if (action == KeyAction::None || action == KeyAction::Quit) return false;  // Escape stays the browser's
  steering_.apply(action, down);
  // Releases and auto-repeats end here but still return true, which keeps the browser's default
  // action suppressed: holding Enter presses a button once, on the first keydown.
  if (!down || repeat) return true;
  // Steering acts through the held state that keysMouseX() reports for each frame, so these keys
  // have no button to look for.
  if (action == KeyAction::SteerLeft || action == KeyAction::SteerRight) return true;
  if (!pressButtonForKey(ui_, action))
    log_.info(std::string("keys: ") + keyActionName(action) + ": no such button is showing");
  return true;
}

void BrowserInput::releaseAll() {
  pointer_.releaseAll();
  steering_.release();
}

}  // namespace sr

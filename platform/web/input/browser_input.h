#pragma once
// The page's pointer and key events as the engine's input, touch first: each finger on the
// canvas is a touch (the first one held is the pointer; a second never takes over, the
// engine's rule), the left mouse button is the mouse contact, and the keys play as on the
// desktop (key_action.h). Touch events are consumed, so the page neither scrolls, zooms nor
// selects, and the browser makes no mouse events of them. A press on the canvas that moves
// off it keeps its contact until it lifts (mouse moves and lifts are heard on the window).
//
// The browser delivers events between animation frames, so they reach the engine's input
// before the next frame's input stage, as SDL's events do on the desktop. Positions are
// turned from CSS pixels into screen pixels with the canvas's pixel ratio; the canvas covers
// the page from its top left corner, so a position in the page is one in the canvas.

#include "engine/ui/ui_system.h"
#include "platform/input/key_action.h"
#include "platform/input/pointer_tracker.h"
#include "platform/web/canvas/webgl_canvas.h"

#include <string>

namespace sr {

class Log;

class BrowserInput {
 public:
  // Listens on `canvas` and the window from now until destroyed. All borrowed.
  BrowserInput(WebGlCanvas& canvas, PointerInput& pointer, UiSystem& ui, Log& log);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // The steering keys' "Mouse X" for the next frame.
  float keysMouseX() const { return steering_.mouseX(); }
  // The page was hidden: every contact and key is let go where it was.
  void releaseAll();

  // ---- called by the event bridges in browser_input.cpp
  void touch(int identifier, bool down, double cssX, double cssY);
  void mouseButton(bool down, double cssX, double cssY);
  void mouseMoved(double cssX, double cssY);
  // True when the key means something in play (the page then keeps it from the browser).
  bool key(const std::string& domKey, bool down, bool repeat);

 private:
  Vec2 toScreen(double cssX, double cssY) const;

  WebGlCanvas& canvas_;
  UiSystem& ui_;
  Log& log_;
  PointerTracker pointer_;
  KeyboardSteering steering_;
};

}  // namespace sr

#pragma once
// Where a pointer is, in the engine's screen pixels (the drawable's pixels, 0,0 at the top
// left), from what SDL reports: mouse positions in window points (fewer than the pixels on a
// high-DPI screen) and touch positions normalised to 0..1 across the window. Pure functions;
// the desktop input mapper calls them for every pointer event.

#include "engine/math/vec.h"
#include "platform/desktop/desktop_options.h"

namespace sr {

// A mouse position in window points to screen pixels. A zero-sized window maps to 0,0.
Vec2 windowPointToScreen(Vec2 windowPoint, WindowSize windowPoints, WindowSize drawablePixels);

// A touch position normalised to 0..1 across the window to screen pixels; values outside
// 0..1 (a finger dragged off the edge) are kept, as a drag off a phone's edge keeps moving.
Vec2 touchToScreen(Vec2 normalised, WindowSize drawablePixels);

}  // namespace sr

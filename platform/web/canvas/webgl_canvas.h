#pragma once
// The page's canvas with its WebGL2 context: what the window and its GL ES 3.0 context are
// on the desktop. The canvas fills the page (the page's style sheet sizes it in CSS pixels);
// its drawing buffer follows that size times the device pixel ratio, so a phone draws at its
// own resolution, and follows rotation and resizing: the runner calls syncSize() before each
// frame. The context is WebGL2 with a depth buffer and no alpha (the page behind never shows
// through), multisampled on screens of pixel ratio below 2.

#include <memory>
#include <string>

namespace sr {

struct CanvasPixels {
  int width = 0;
  int height = 0;
  bool operator==(const CanvasPixels&) const = default;
};

class WebGlCanvas {
 public:
  // The canvas found by CSS `selector` ("#canvas"), with a current WebGL2 context. On failure
  // (no such element, no WebGL2) returns nullptr and sets `error`.
  static std::unique_ptr<WebGlCanvas> open(const std::string& selector, std::string* error);
  ~WebGlCanvas();
  WebGlCanvas(const WebGlCanvas&) = delete;
  WebGlCanvas& operator=(const WebGlCanvas&) = delete;

  // Sets the drawing buffer to the canvas's CSS size times the device pixel ratio when
  // either changed. Returns the size in pixels.
  CanvasPixels syncSize();
  CanvasPixels pixels() const { return pixels_; }
  // Device pixels per CSS pixel now: the factor from event positions to screen pixels.
  double pixelRatio() const { return pixelRatio_; }
  const std::string& selector() const { return selector_; }
  // "WebGL 2.0 (OpenGL ES 3.0 Chromium), ANGLE (...)"; for the log.
  std::string driverDescription() const;

 private:
  WebGlCanvas(std::string selector, int context) : selector_(std::move(selector)), context_(context) {}
  std::string selector_;
  int context_;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  CanvasPixels pixels_;
  double pixelRatio_ = 1;
};

}  // namespace sr

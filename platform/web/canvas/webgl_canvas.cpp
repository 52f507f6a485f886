#include "platform/web/canvas/webgl_canvas.h"

#include "platform/gl/objects/gl_api.h"

#include <emscripten/html5.h>

#include <cmath>

namespace sr {

std::unique_ptr<WebGlCanvas> WebGlCanvas::open(const std::string& selector, std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  // Multisampling costs a phone at pixel ratio 3 four samples of each of its 3.5 million
  // pixels, for edges already too fine to see; below ratio 2 they show, and it pays.
  attributes.antialias = emscripten_get_device_pixel_ratio() < 2;
  attributes.premultipliedAlpha = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    if (error)
      *error = "canvas \"" + selector + "\": no WebGL2 context (the browser has WebGL2 switched off, or no such "
               "canvas; error " + std::to_string(context) + ")";
    return nullptr;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    if (error) *error = "canvas \"" + selector + "\": its WebGL2 context cannot be made current";
    return nullptr;
  }
  std::unique_ptr<WebGlCanvas> canvas(new WebGlCanvas(selector, context));
  canvas->syncSize();
  return canvas;
}

WebGlCanvas::~WebGlCanvas() { emscripten_webgl_destroy_context(context_); }

CanvasPixels WebGlCanvas::syncSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  if (pixelRatio_ <= 0) pixelRatio_ = 1;
  // A canvas not laid out yet (zero size) still gets a drawing buffer of one pixel, so the
  // renderer never sees an empty viewport.
  const CanvasPixels wanted{std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)))};
  if (!(wanted == pixels_)) {
    emscripten_set_canvas_element_size(selector_.c_str(), wanted.width, wanted.height);
    pixels_ = wanted;
  }
  return pixels_;
}

std::string WebGlCanvas::driverDescription() const {
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace sr

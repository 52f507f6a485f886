#pragma once
// One hidden window with its GL ES 3.0 context, the glyph atlas and the renderer, made once
// for the whole test run (opening a context under Mesa costs a moment) and shared by every
// test that draws. With no display the tests that need it skip: ./test runs them under
// xvfb-run.

#include "platform/desktop/desktop_options.h"
#include "platform/gl/objects/offscreen_target.h"
#include "platform/gl/render/gl_renderer.h"
#include "platform/gl/text/glyph_atlas.h"
#include "platform/desktop/window/desktop_window.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sr::test {

struct GlTestContext {
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<GlRenderer> renderer;
  std::string failure;  // why there is no context, when there is none

  // The shared context, or nullptr (with `why` set) when none can be made.
  static GlTestContext* get(std::string* why) {
    static GlTestContext* context = make();
    if (!context->renderer) {
      *why = context->failure;
      return nullptr;
    }
    return context;
  }

 private:
  static GlTestContext* make() {
    // Leaked on purpose: GL objects must go before the context, and static destruction
    // order across test files is not ours to choose; the process ends right after.
    auto* c = new GlTestContext;
    if (!DesktopWindow::displayAvailable()) {
      c->failure = "no display (DISPLAY and WAYLAND_DISPLAY unset); ./test runs this under xvfb-run";
      return c;
    }
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    c->window = DesktopWindow::open(settings, &c->failure);
    if (!c->window) return c;
    auto ttf = GlyphAtlas::readFontFile(defaultFontPath(), &c->failure);
    if (!ttf) return c;
    auto built = GlyphAtlas::build(*ttf, defaultFontPath(), &c->failure);
    if (!built) return c;
    c->atlas = std::make_unique<GlyphAtlas>(std::move(*built));
    c->renderer = GlRenderer::create(*c->atlas, &c->failure);
    return c;
  }
};

// A test that draws: an engine over a temporary assets folder (EngineTest) plus the shared
// GL context; skipped when there is no context.
class GlTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string why;
    gl = GlTestContext::get(&why);
    if (!gl) GTEST_SKIP() << why;
    gl->window->makeCurrent();  // a runner test may have made its own window's current
  }
  GlTestContext* gl = nullptr;
};

}  // namespace sr::test

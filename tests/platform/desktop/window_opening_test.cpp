// The window opens on a thread of its own and takes SDL's set-up turn only to start the
// video: a thread that starts another subsystem after that (the audio device, which can take
// a tenth of a second) never holds up the window, its context or its shaders.
#include "platform/desktop/sdl/sdl_set_up.h"
#include "platform/desktop/window/window_opening.h"
#include "tests/platform/gl/gl_test_context.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <future>

namespace sr::test {
namespace {

// Takes the opening on an SDL thread (SDL keeps per-thread state for a thread that makes a
// context current, and frees it only for its own threads), says what came of it, and closes
// it there, in its own context, once told to.
struct Taker {
  WindowOpening* opening = nullptr;
  std::promise<std::string> taken;  // "" when window and renderer came, else the error
  std::promise<void> mayClose;

  static int run(void* self) {
    auto& taker = *static_cast<Taker*>(self);
    WindowOpening::Opened opened = taker.opening->take();
    taker.taken.set_value(opened.renderer ? "" : "no renderer: " + opened.error);
    taker.mayClose.get_future().wait();
    return 0;
  }
};

TEST(WindowOpening, OpensWhileAnotherThreadHoldsSdlsSetUpTurnAfterTheVideoStarted) {
  std::string why;
  GlTestContext* gl = GlTestContext::get(&why);
  if (!gl) GTEST_SKIP() << why;
  WindowSettings settings;
  settings.size = {96, 160};
  settings.hidden = true;
  settings.vsync = false;
  WindowOpening opening(settings);
  opening.videoStarted().wait();
  std::unique_lock<std::mutex> turn = takeSdlSetUpTurn();  // as the audio device's start does
  opening.provideAtlas(gl->atlas.get());

  Taker taker;
  taker.opening = &opening;
  std::future<std::string> taken = taker.taken.get_future();
  SDL_Thread* thread = SDL_CreateThread(&Taker::run, "taker", &taker);
  ASSERT_NE(thread, nullptr) << SDL_GetError();
  // Not a measure of speed: an opening that waits for the turn would wait for ever.
  const bool opened = taken.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  turn.unlock();
  EXPECT_TRUE(opened) << "the opening waited for SDL's set-up turn after its video start";
  EXPECT_EQ(taken.get(), "");
  taker.mayClose.set_value();
  SDL_WaitThread(thread, nullptr);
  gl->window->makeCurrent();
}

}  // namespace
}  // namespace sr::test

// The windowed loop in a hidden window: one engine frame per call, scripted pointer events
// landing in their frames, the frame shown at a screenshot's game time written as a PNG, and
// --seconds ending the run; a missing font refuses to start with a message saying what to do.
#include "engine/render/camera.h"
#include "platform/desktop/desktop_runner.h"
#include "tests/platform/gl/gl_test_context.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

namespace sr::test {
namespace {

TEST_F(EngineTest, AMissingFontIsAClearErrorAtStart) {
  DesktopOptions options;
  options.fontPath = assets.str() + "/fonts/NoSuchFont.ttf";
  std::string error;
  EXPECT_EQ(DesktopRunner::open(*engine, options, &error), nullptr);
  EXPECT_NE(error.find("NoSuchFont.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << "says how to get the font: " << error;

  assets.write("fonts/Broken.ttf", "not a font at all");
  options.fontPath = assets.str() + "/fonts/Broken.ttf";
  EXPECT_EQ(DesktopRunner::open(*engine, options, &error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

// Counts the pointer presses the game sees, frame by frame.
class PressCounter : public Component {
 public:
  static constexpr const char* TypeName = "PressCounter";
  std::vector<std::uint64_t> pressFrames;
  void update() override {
    if (engine().pointer().pressedThisFrame()) pressFrames.push_back(engine().clock().frameCount());
  }
};

TEST_F(EngineTest, RunsFramesTakesScreenshotsAtTheirGameTimesAndStopsAtTheSecondsAsked) {
  // The shared context keeps SDL's video and Mesa's libraries loaded after the runner's
  // window closes, so the sanitizer can name (and the suppressions skip) Mesa's one-time
  // allocations instead of finding them in a library already unloaded.
  std::string why;
  if (!GlTestContext::get(&why)) GTEST_SKIP() << why;
  auto& eye = world().create("Main Camera").add<Camera>();
  eye.backgroundColor = {1, 0, 0, 1};
  auto& counter = world().create("Counter").add<PressCounter>();

  DesktopOptions options;
  options.hiddenWindow = true;
  options.vsync = false;
  options.silent = true;
  options.windowSize = {120, 200};
  options.fixedFrameSeconds = 0.1f;
  options.stopAfterSeconds = 1.0;
  const std::string late = assets.str() + "/late.png", early = assets.str() + "/early.png";
  options.screenshots = {{0.55, late}, {0.2, early}, {0.2, assets.str() + "/no-such-folder/x.png"}};
  std::string error;
  auto desktop = DesktopRunner::open(*engine, options, &error);
  ASSERT_TRUE(desktop) << error;
  EXPECT_EQ(engine->screen().widthPixels(), 120) << "the window's size is the screen's from the start";
  desktop->pointerQueue().schedule({0.35, true, {60, 100}});  // lands in the frame ending at 0.4 s: frame 4
  desktop->pointerQueue().schedule({0.45, false, {60, 100}});
  int calls = 0;
  while (desktop->runFrame()) ++calls;
  EXPECT_EQ(desktop->stopReason(), "--seconds 1.000 reached");
  EXPECT_EQ(engine->clock().frameCount(), 10u) << "one engine frame per call, 0.1 s each";
  EXPECT_EQ(calls, 9) << "the tenth call ended the run";
  EXPECT_EQ(counter.pressFrames, (std::vector<std::uint64_t>{4}));

  EXPECT_TRUE(engine->log().contains("screenshot: " + early + " (frame 2, asked for 0.200 s)"));
  EXPECT_TRUE(engine->log().contains("screenshot: " + late + " (frame 6, asked for 0.550 s)"));
  EXPECT_TRUE(engine->log().contains("no-such-folder/x.png: cannot write"));
  ASSERT_TRUE(std::filesystem::exists(late));
  std::ifstream png(late, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Tells the runner its window lost the focus, as a window opened over it would.
void loseFocus() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
}

DesktopOptions shownWindowOptions() {
  DesktopOptions options;
  options.vsync = false;
  options.silent = true;
  options.windowSize = {96, 160};
  options.fixedFrameSeconds = 0.1f;
  return options;
}

// A run nobody is at is asked for its game time: with windows opened over it (tests side by
// side on one display) it must still reach its end, where a person's play pauses.
TEST_F(EngineTest, ARunNobodyIsAtPlaysOnWithoutTheFocus) {
  std::string why;
  if (!GlTestContext::get(&why)) GTEST_SKIP() << why;
  world().create("Main Camera").add<Camera>();
  DesktopOptions options = shownWindowOptions();
  options.stopAfterSeconds = 0.5;
  options.playsInBackground = true;
  std::string error;
  auto desktop = DesktopRunner::open(*engine, options, &error);
  ASSERT_TRUE(desktop) << error;
  int calls = 0;
  do loseFocus();
  while (desktop->runFrame() && ++calls < 100);
  EXPECT_EQ(desktop->stopReason(), "--seconds 0.500 reached");
  EXPECT_FALSE(engine->log().contains("desktop: paused"));
}

TEST_F(EngineTest, APersonsPlayPausesWithoutTheFocus) {
  std::string why;
  if (!GlTestContext::get(&why)) GTEST_SKIP() << why;
  world().create("Main Camera").add<Camera>();
  std::string error;
  auto desktop = DesktopRunner::open(*engine, shownWindowOptions(), &error);
  ASSERT_TRUE(desktop) << error;
  ASSERT_TRUE(desktop->runFrame());
  loseFocus();
  ASSERT_TRUE(desktop->runFrame()) << "a paused run goes on waiting";
  EXPECT_TRUE(engine->log().contains("desktop: paused (window minimised or in the background)"));
}

// The window opens on a thread while the level loads: a runner dropped before its first
// frame (the window perhaps still opening) closes what was opened, and the next one opens.
TEST_F(EngineTest, ARunnerDroppedBeforeItsFirstFrameClosesItsWindowAndTheNextOneOpens) {
  std::string why;
  if (!GlTestContext::get(&why)) GTEST_SKIP() << why;
  world().create("Main Camera").add<Camera>();
  std::string error;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(DesktopRunner::open(*engine, shownWindowOptions(), &error)) << error;
  EXPECT_FALSE(engine->log().contains("desktop: window")) << "no window was waited for";

  auto desktop = DesktopRunner::open(*engine, shownWindowOptions(), &error);
  ASSERT_TRUE(desktop) << error;
  EXPECT_EQ(engine->screen().widthPixels(), 96) << "the size asked for, before the window is open";
  ASSERT_TRUE(desktop->runFrame());
  EXPECT_FALSE(desktop->failed());
  EXPECT_TRUE(engine->log().contains("desktop: window 96x160")) << "the first frame waited for the window";
  EXPECT_EQ(desktop->window().drawablePixels().width, 96);
}

}  // namespace
}  // namespace sr::test

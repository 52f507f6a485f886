// A person's input in a hidden window at the real frame time, recorded: the mouse, a finger
// and the keys reach the recording as the script lines that replay them, each at the end time
// of the frame that took it, and every frame's measured time is kept exactly.
#include "platform/desktop/desktop_runner.h"
#include "platform/runner/input_recorder.h"
#include "tests/platform/gl/gl_test_context.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

void pushMouseButton(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void pushFinger(bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void pushKey(bool down, SDL_Keycode key) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(EngineTest, APersonsMouseFingerAndKeysAreRecordedFrameByFrameAtTheRealFrameTime) {
  std::string why;
  if (!GlTestContext::get(&why)) GTEST_SKIP() << why;
  DesktopOptions options;
  options.hiddenWindow = true;
  options.vsync = false;
  options.silent = true;
  options.windowSize = {120, 200};
  std::string error;
  auto desktop = DesktopRunner::open(*engine, options, &error);
  ASSERT_TRUE(desktop) << error;
  const std::string path = assets.str() + "/recording.txt";
  auto recorder = InputRecorder::create(path, &error);
  ASSERT_TRUE(recorder) << error;
  recorder->start(*engine, {5, "brakka", 1.0f / 60.0f});
  desktop->recordInto(recorder.get());

  // What a person does before each frame (index: the frame, from 0).
  const std::vector<std::function<void()>> before = {
      [] {},
      [] { pushMouseButton(true, 50, 60); },
      [] {},
      [] { pushMouseMotion(70, 61); },
      [] {
        pushMouseButton(false, 71, 61);
        pushKey(true, SDLK_RETURN);
        pushKey(false, SDLK_RETURN);
      },
      [] { pushKey(true, SDLK_RIGHT); },
      [] {},
      [] {
        pushKey(false, SDLK_RIGHT);
        pushFinger(true, 0.25f, 0.5f);
        pushMouseButton(true, 10, 10);  // not the primary pointer while the finger is down
      },
      [] {
        pushFinger(false, 0.25f, 0.5f);
        pushMouseButton(false, 10, 10);
      },
      [] {}};
  std::vector<double> ends;
  std::vector<float> frameTimes;
  for (const auto& act : before) {
    act();
    SDL_Delay(3);  // frames of a few milliseconds each, never all alike
    ASSERT_TRUE(desktop->runFrame());
    recorder->afterFrame();
    ends.push_back(engine->clock().gameTime());
    frameTimes.push_back(engine->clock().deltaTime());
  }
  desktop->recordInto(nullptr);
  ASSERT_TRUE(recorder->close(&error)) << error;

  const std::vector<std::string> lines = fileLines(path);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
            (std::vector<std::string>{"seed 5", "theme brakka", "frame-time 0.016666668", "screen 120 200"}));
  auto at = [&](std::size_t frame, const std::string& line) { return exactText(ends[frame]) + " " + line; };
  const std::vector<std::string> events = {
      at(1, "down 50px 60px"), at(3, "move 70px 61px"), at(4, "move 71px 61px"), at(4, "up"), at(4, "key Enter"),
      at(5, "steer 1"),        at(7, "down 30px 100px"), at(7, "steer 0"),       at(8, "up")};
  ASSERT_EQ(lines.size(), 5 + events.size() + 1) << "the header, the events and one line of frame times";
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end() - 1), events);

  // The frame times read back to exactly the clock's, repeats written as V*N.
  std::istringstream frames(lines.back());
  std::string time, verb, entry;
  frames >> time >> verb;
  EXPECT_EQ(time, exactText(ends.back()));
  EXPECT_EQ(verb, "frames");
  std::vector<float> read;
  while (frames >> entry) {
    const std::size_t star = entry.find('*');
    const float seconds = static_cast<float>(std::strtod(entry.substr(0, star).c_str(), nullptr));
    const long count = star == std::string::npos ? 1 : std::stol(entry.substr(star + 1));
    read.insert(read.end(), static_cast<std::size_t>(count), seconds);
  }
  EXPECT_EQ(read, frameTimes);
  EXPECT_TRUE(engine->log().contains("keys: Enter (start, next level or replay): no such button is showing"));
}

}  // namespace
}  // namespace sr::test

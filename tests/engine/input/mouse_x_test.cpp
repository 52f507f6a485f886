// The "Mouse X" scale of assets/input.json: a full reading is a move of a share of the
// screen width in a 60th of a second, so a drag steers alike on any screen and at any frame
// rate; steering keys add to the axis without pressing; a bad settings file is refused by name.
#include "engine/input/input_settings.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

TEST_F(EngineTest, InputSettingsScaleMouseXToTheScreenWidth) {
  assets.write("input.json", "{\n  // a full reading at 1% of the width\n  \"mouseXFullScaleScreenWidths\": 0.01\n}");
  for (float width : {1080.0f, 540.0f}) {
    makeEngine();
    EXPECT_FLOAT_EQ(engine->input().mouseXFullScale(), 0.01f);
    engine->screen().setSize(width, width * 16 / 9);
    const float fullScale = width * 0.01f;
    runner->schedule({0.0, true, {100, 500}});
    runner->schedule({0.02, true, {100 + fullScale, 500}});
    runner->schedule({0.04, true, {100 - fullScale, 500}});
    frames(1);
    EXPECT_FLOAT_EQ(engine->pointer().mouseXAxis(), 0) << "the press itself moves nothing";
    frames(1);
    EXPECT_NEAR(engine->pointer().mouseXAxis(), 1, 1e-4) << "width " << width;
    frames(1);
    EXPECT_NEAR(engine->pointer().mouseXAxis(), -2, 1e-4) << "not clamped: the game clamps";
    frames(1);
    EXPECT_FLOAT_EQ(engine->pointer().mouseXAxis(), 0) << "held still";
  }
}

// The axis is the pointer's speed: the same drag reads the same in every frame of it at 30,
// 60 and 120 frames a second, and at 60 it reads each frame's own movement.
TEST_F(EngineTest, MouseXReadsTheDragsSpeedWhateverTheFrameRate) {
  const float pixelsPerSecond = 0.3f * 1080;
  for (float fps : {30.0f, 60.0f, 120.0f}) {
    makeEngine();
    HeadlessRunner runnerAt(*engine, 1.0f / fps);
    runnerAt.scheduleDrag(0.5 / fps, {300, 1000}, {300 + pixelsPerSecond, 1000}, 1.0);
    runnerAt.runFrames(2);  // the press, then the first move
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR(engine->pointer().mouseXAxis(), pixelsPerSecond / 60 * PointerInput::DefaultMouseAxisSensitivity,
                  1e-3)
          << fps << " fps, frame " << engine->clock().frameCount();
      runnerAt.runFrames(1);
    }
  }
}

TEST_F(EngineTest, SteeringKeysReadAsAFullScaleDragWithoutAPress) {
  engine->pointer().setMouseXFromKeys(-1);
  frames(1);
  EXPECT_FLOAT_EQ(engine->pointer().mouseXAxis(), -1);
  EXPECT_FALSE(engine->pointer().held());
  EXPECT_FALSE(engine->pointer().pressedThisFrame()) << "keys never tap what is under the pointer";
  engine->pointer().setMouseXFromKeys(0);
  frames(1);
  EXPECT_FLOAT_EQ(engine->pointer().mouseXAxis(), 0);
}

TEST_F(EngineTest, BadInputSettingsAreRefusedByNameAndLeaveTheDefault) {
  EXPECT_FLOAT_EQ(engine->input().mouseXFullScale(), 0) << "no file: the per-pixel default holds";

  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case bad[] = {
      {"{\"mouseXFullScaleScreenWidths\": 0}", "assets/input.json:1:33: mouseXFullScaleScreenWidths: expected"},
      {"{\"mouseXFullScaleScreenWidths\": \"fast\"}", "mouseXFullScaleScreenWidths"},
      {"{\"mouseXSensitivity\": 0.1}", "mouseXSensitivity"},
      {"[0.01]", "assets/input.json:1:1"},
  };
  for (const Case& c : bad) {
    std::string error;
    assets.write("input.json", c.text);
    EXPECT_FALSE(readInputSettings(AssetLoader(assets.str()), &error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
  makeEngine();  // with the last bad file
  EXPECT_FLOAT_EQ(engine->input().mouseXFullScale(), 0);
  EXPECT_FLOAT_EQ(engine->pointer().mouseAxisSensitivity(), PointerInput::DefaultMouseAxisSensitivity);
}

}  // namespace
}  // namespace sr::test

// The "Mouse X" axis: the held pointer's horizontal movement this frame in units of a
// full-scale move (a fraction of the screen width, from assets/input.json), so a drag steers
// alike on any screen; steering keys add to it; a bad settings file is refused by name.
#include "engine/input/input_settings.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

TEST_F(EngineTest, MouseXIsTheDragInFullScaleMovesOnAnyScreenWidth) {
  for (float width : {1080.0f, 540.0f}) {
    makeEngine();
    engine->pointer().setScreenSize(width, width * 16 / 9);
    const float fullScale = width * 0.01f;  // the default: 1% of the screen width
    runner->schedule({0.0, true, {100, 500}});
    runner->schedule({0.02, true, {100 + fullScale, 500}});
    runner->schedule({0.04, true, {100 - fullScale, 500}});
    frames(1);
    EXPECT_FLOAT_EQ(engine->pointer().mouseX(), 0) << "the press itself moves nothing";
    frames(1);
    EXPECT_NEAR(engine->pointer().mouseX(), 1, 1e-4) << "width " << width;
    frames(1);
    EXPECT_NEAR(engine->pointer().mouseX(), -2, 1e-4) << "not clamped: the game clamps";
    frames(1);
    EXPECT_FLOAT_EQ(engine->pointer().mouseX(), 0) << "held still";
  }
}

TEST_F(EngineTest, SteeringKeysReadAsAFullScaleDragWithoutAPress) {
  engine->pointer().setMouseXFromKeys(-1);
  frames(1);
  EXPECT_FLOAT_EQ(engine->pointer().mouseX(), -1);
  EXPECT_FALSE(engine->pointer().held());
  EXPECT_FALSE(engine->pointer().pressedThisFrame()) << "keys never tap what is under the pointer";
  engine->pointer().setMouseXFromKeys(0);
  frames(1);
  EXPECT_FLOAT_EQ(engine->pointer().mouseX(), 0);
}

TEST_F(EngineTest, InputSettingsSetTheFullScaleAndABadFileIsRefusedByName) {
  assets.write("input.json", "{\n  // a larger move for a full reading\n  \"mouseXFullScaleScreenWidths\": 0.02\n}");
  makeEngine();
  EXPECT_FLOAT_EQ(engine->pointer().mouseXFullScale(), 0.02f);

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
}

}  // namespace
}  // namespace sr::test

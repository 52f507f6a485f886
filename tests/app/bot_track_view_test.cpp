// What the autoplayer sees: where each moving hazard will stand a while ahead, worked out
// from where it stands and how it moves, against where the frames then really put it, for
// each kind of motion at 60 and 30 frames a second (a circle's size depends on the frame
// rate); and the colour a wall shows, from its panel.
#include "app/bot/track_view.h"
#include "game/track/wall.h"
#include "tests/game/track/track_fixture.h"

#include <string>

namespace sr::test {
namespace {

// The lethal collider is not always on the object that moves: the gate's Pivot carries the
// Pendulum while its child Weight carries the Obstacle and sphere, hanging 5.4 m below the pivot,
// so at 1.8 m when upright. The sweeper's parent is turned 30 degrees, so the arm's spin has to be
// worked out under a rotated parent.
const std::string Hazards = R"(,
  {"name": "Saw", "position": [0, 0, 30], "children": [
    {"name": "Slider", "components": [{"type": "Yoyo", "speed": 1.6, "axis": [0.8, 0, 0]}, {"type": "Obstacle"},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1.3, 0], "size": [2.4, 2.4, 0.4]}]}]},
  {"name": "Gate", "position": [0, 0, 50], "children": [
    {"name": "Pivot", "position": [0, 7.2, 0], "components": [
      {"type": "Pendulum", "axis": [0, 0, 1], "MaxAngleDeflection": 50, "SpeedOfPendulum": 1.8}], "children": [
      {"name": "Weight", "position": [0, -5.4, 0], "components": [{"type": "Obstacle"},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.9}]}]}]},
  {"name": "Ball", "position": [-3, 0, 70], "components": [{"type": "Circulator", "range": 0.25, "speed": 5},
    {"type": "Obstacle"}, {"type": "SphereCollider", "isTrigger": true, "center": [0, 1, 0], "radius": 0.8}]},
  {"name": "Sweeper", "position": [0, 0, 90], "rotation": [0, 30, 0], "children": [
    {"name": "Arm", "position": [0, 0.7, 0], "components": [
      {"type": "RotatorX", "minSpeed": 80, "maxSpeed": 110, "axis": [0, 1, 0], "randomizeDirection": true},
      {"type": "Obstacle"}, {"type": "BoxCollider", "isTrigger": true, "size": [7, 0.8, 0.5]}]}]},
  {"name": "Spikes", "position": [2, 0, 110], "components": [{"type": "Obstacle"},
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [3, 1, 1]}]})";

// One parameter set: which hazard to follow, how its motion must be classified and how long a
// frame lasts.
struct ForecastCase {
  const char* name;
  const char* path;  // the object carrying the lethal collider
  app::bot::Motion motion;
  // Used both as the runner's frame time and as the one given to the forecast; the two must agree
  // for the comparison to mean anything.
  float frameSeconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForecastCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ForecastCase& c, std::ostream* os) { *os << c.name; }

class BotForecast : public TrackTest, public ::testing::WithParamInterface<ForecastCase> {};

TEST_P(BotForecast, SaysWhereAMovingHazardWillStand) {
  const ForecastCase& c = GetParam();
  // Replaced before the level loads, so that the warm-up frames too have the case's length.
  runner = std::make_unique<HeadlessRunner>(*engine, c.frameSeconds);
  loadLevel(Hazards);
  frames(7);  // somewhere inside the motion, not at its start
  app::bot::TrackView view;
  ASSERT_TRUE(view.look(*engine));
  const app::bot::Hazard* hazard = nullptr;
  // Matched by the object that owns the collider, which for the gate is Weight and not the
  // swinging Pivot.
  for (const app::bot::Hazard& h : view.hazards())
    if (h.collider.get() && &h.collider->object() == find(c.path)) hazard = &h;
  ASSERT_NE(hazard, nullptr) << c.path;
  EXPECT_EQ(hazard->motion, c.motion);

  // Looks ahead from one moment, each against the frames that follow it.
  const double now = engine->clock().gameTime();
  // Kept for the last check, which compares it with the shape after all the frames have run.
  const WorldShape start = hazard->collider->worldShape();
  // Must ascend, because the runner can only go forward; 45 frames are 0.75 s at 60 frames a
  // second and 1.5 s at 30.
  const int aheads[] = {1, 10, 45};
  WorldShape expected[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(app::bot::TrackView::forecast(*hazard, now, now + aheads[i] * c.frameSeconds, c.frameSeconds, &expected[i]));
  int ran = 0;
  for (int i = 0; i < 3; ++i) {
    // Runs only the frames still lacking: 1, then 9, then 35, which makes 1, 10 and 45 since the
    // forecasts were taken.
    runner->runFrames(aheads[i] - ran);
    ran = aheads[i];
    const WorldShape seen = hazard->collider->worldShape();
    // The sweeper's box is centred on the arm it turns with, so its centre stays put and only the
    // axes can show a wrong spin.
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_LT((expected[i].axes[axis] - seen.axes[axis]).length(), 1e-3f) << ran << " frames, axis " << axis;
    EXPECT_LT((expected[i].centre - seen.centre).length(), 0.01f)
        << ran << " frames ahead: (" << expected[i].centre.x << ", " << expected[i].centre.y << ", "
        << expected[i].centre.z << ") forecast, (" << seen.centre.x << ", " << seen.centre.y << ", " << seen.centre.z
        << ") seen";
  }
  // Keeps a moving case from passing merely because nothing moved. Displacement and turning are
  // added, so either a slide or a spin in place can reach the threshold.
  if (c.motion != app::bot::Motion::None) {
    EXPECT_GT((start.centre - hazard->collider->worldShape().centre).length() +
                  (start.axes[0] - hazard->collider->worldShape().axes[0]).length(),
              0.1f)
        << "the hazard moved, so the forecast had something to foresee";
  }
}

// The lambda names each case by its own text instead of an index, so the names must be unique and
// hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Motions, BotForecast,
    ::testing::Values(ForecastCase{"Slide60", "Saw/Slider", app::bot::Motion::Slide, 1.0f / 60},
                      ForecastCase{"Slide30", "Saw/Slider", app::bot::Motion::Slide, 1.0f / 30},
                      ForecastCase{"Swing60", "Gate/Pivot/Weight", app::bot::Motion::Swing, 1.0f / 60},
                      ForecastCase{"Swing30", "Gate/Pivot/Weight", app::bot::Motion::Swing, 1.0f / 30},
                      ForecastCase{"Circle60", "Ball", app::bot::Motion::Circle, 1.0f / 60},
                      ForecastCase{"Circle30", "Ball", app::bot::Motion::Circle, 1.0f / 30},
                      ForecastCase{"Spin60", "Sweeper/Arm", app::bot::Motion::Spin, 1.0f / 60},
                      ForecastCase{"Spin30", "Sweeper/Arm", app::bot::Motion::Spin, 1.0f / 30},
                      ForecastCase{"Still", "Spikes", app::bot::Motion::None, 1.0f / 60}),
    [](const ::testing::TestParamInfo<ForecastCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test

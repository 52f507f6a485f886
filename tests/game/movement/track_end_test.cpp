// The end of a track without a final fight: the run stops where the track ends, on the same
// spot whatever the frame length, and the character is told to stand.
#include "game/movement/track_end.h"
#include "tests/game/movement/runner_fixture.h"

namespace sr::test {
namespace {

class TrackEndTest : public RunnerTest {
 protected:
  void SetUp() override {
    Level level;
    level.objects = R"(, {"name": "End", "position": [0, 0, 30], "components": [
        {"type": "TrackEnd", "target": "Container/Steering/Marker", "operation": "Ping"}]})";
    level.steeringChildren = R"(, {"name": "Counter", "components": [{"type": "Probe"}]})";
    bootRunnerLevel(level);
  }
};

TEST_F(TrackEndTest, TheContainerStopsOnTheEndAndStaysThere) {
  // The marker carries no component with "Ping": the call is reported.
  startRun();
  runner->runSeconds(1.4);
  EXPECT_FALSE(manager()->mainContainerStopped());
  runner->runSeconds(0.2);  // 20 m/s: past 30 m during these frames
  EXPECT_TRUE(manager()->mainContainerStopped());
  EXPECT_EQ(container().position().z, 30.0f);
  EXPECT_TRUE(find("End")->get<game::TrackEnd>()->reached());
  EXPECT_TRUE(engine->log().contains("TrackEnd: the container reached the end of the track at z = 30.0"));
  EXPECT_TRUE(engine->log().contains("no component offers operation \"Ping\""));
  runner->runSeconds(3);
  EXPECT_EQ(container().position().z, 30.0f);
}

TEST_F(TrackEndTest, TheTargetIsToldOnce) {
  find("End")->get<game::TrackEnd>()->target = find("Container/Steering/Counter");
  startRun();
  engine->runFrame(1.0f / 3.0f);  // frames of a third of a second overshoot by up to 6.7 m
  runner->runSeconds(3);
  EXPECT_EQ(container().position().z, 30.0f);
  EXPECT_EQ(journal().only("Ping"), std::vector<std::string>{"Counter.Ping"});
}

}  // namespace
}  // namespace sr::test

// Log lines carry the game time with three decimals; trace lines appear only when tracing.
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sr {
namespace {

TEST(Log, LinesCarryTheGameTimeAndTraceOnlyWhenAsked) {
  std::ostringstream out;
  Log log;
  log.useStream(out);
  double now = 12.35;
  log.setClock([&] { return now; });
  log.info("GotAbility: Fire");
  log.trace("scene: loaded 1");
  log.setTracing(true);
  now = 0.0004;
  log.trace("scene: loaded 2");
  log.infoOnce("k", "once");
  log.infoOnce("k", "once");
  EXPECT_EQ(out.str(), "12.350 GotAbility: Fire\n0.000 scene: loaded 2\n0.000 once\n");
  EXPECT_FALSE(log.openFile("/nonexistent-folder/x.log"));
  log.info("still here");
  EXPECT_NE(out.str().find("still here"), std::string::npos);
}

}  // namespace
}  // namespace sr

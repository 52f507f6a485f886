// The first-frame mark: off unless a path is given, refused with a clear line when its file
// cannot be written, and one line, written once, with the moment right after the first frame.
#include "platform/runner/first_frame_mark.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/wall_clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sr::test {
namespace {

TEST(FirstFrameMark, IsOffWithoutAPathAndRefusesOneItCannotWrite) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::optional<std::string> path;  // nullopt: the variable is unset
    bool opens;
    bool pending;
    std::string error;
  };
  const Case cases[] = {
      {"unset", std::nullopt, true, false, ""},
      {"empty", std::string(), true, false, ""},
      {"a new file", folder.file("mark"), true, true, ""},
      {"a folder", folder.str(), false, false,
       "SIGNRUNNER_FIRST_FRAME_MARK: cannot write \"" + folder.str() + "\": Is a directory"},
      {"in a missing folder", folder.file("no/mark"), false, false,
       "SIGNRUNNER_FIRST_FRAME_MARK: cannot write \"" + folder.file("no/mark") + "\": No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<FirstFrameMark> mark = FirstFrameMark::open(c.path ? c.path->c_str() : nullptr, &error);
    EXPECT_EQ(mark.has_value(), c.opens) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    if (mark) {
      EXPECT_EQ(mark->pending(), c.pending) << c.name;
    }
  }
  // Opened means created and emptied, so a launcher never reads a mark left by an earlier run.
  EXPECT_EQ(std::filesystem::file_size(folder.file("mark")), 0u);
}

// Notes the wall-clock time while the frame runs, so the mark can be placed after it.
class FrameClockWatcher : public Component {
 public:
  static constexpr const char* TypeName = "FrameClockWatcher";
  std::int64_t lastUpdateNanoseconds = 0;
  void update() override { lastUpdateNanoseconds = wallNanoseconds(); }
};

TEST_F(EngineTest, TheFirstFrameMarkIsWrittenOnceRightAfterTheFirstFrame) {
  FrameClockWatcher& watcher = world().create("W").add<FrameClockWatcher>();
  TempFolder folder;
  const std::string path = folder.file("mark");
  std::string error;
  std::optional<FirstFrameMark> mark = FirstFrameMark::open(path.c_str(), &error);
  ASSERT_TRUE(mark) << error;
  runner->markFirstFrame(std::move(*mark));
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "nothing before the first frame";

  frames(1);
  const std::int64_t afterFirst = wallNanoseconds();
  const std::int64_t marked = readFirstFrameMark(path);
  ASSERT_GT(marked, 0) << "one line of seconds with nine decimals";
  EXPECT_GE(marked, watcher.lastUpdateNanoseconds) << "written after the frame ran";
  EXPECT_LE(marked, afterFirst);

  frames(3);
  EXPECT_EQ(readFirstFrameMark(path), marked) << "written once";
}

}  // namespace
}  // namespace sr::test

// The window lives in a module beside the executable: a headless run loads none of its
// libraries and needs no module at all; a window run without a sound module stops with one
// line naming the file.
#include "tests/app/app_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sr::test {
namespace {

TEST(WindowModule, AHeadlessRunLoadsNoWindowLibrary) {
  PlayFolder play;
  // The dynamic loader names every library it opens.
  AppRun run = runApp({"--headless", "--store", play.store(), "--seconds", "0.05"}, play.folder, {{"LD_DEBUG", "files"}});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.err.find("libc.so"), std::string::npos) << "the loader's trace is missing:\n" << run.err;
  for (const char* library : {"libSDL2", "libGLESv2", "libEGL", "libX11", "signrunner_window"})
    EXPECT_EQ(run.err.find(library), std::string::npos) << library << " was loaded:\n" << run.err;
}

// The module passes strings, streams and exceptions to and from the executable, so both must
// use one C++ runtime: where the executable has it inside, the module must not load a shared
// one of its own (the GL driver may load one for itself; it passes us none of its objects).
TEST(WindowModule, TheModuleUsesTheExecutablesCppRuntime) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  PlayFolder play;
  AppRun run = runApp({"--store", play.store(), "--seconds", "0.1", "--size", "270x480"}, play.folder,
                      {{"LD_DEBUG", "files"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  ASSERT_EQ(run.status, 0) << run.err;
  // "file=libstdc++.so.6 [0];  needed by /path/signrunner_window.so [0]"
  bool executableNeedsIt = false;
  bool moduleNeedsIt = false;
  for (const std::string& line : linesOf(run.err)) {
    if (line.find("file=libstdc++") == std::string::npos) continue;
    const std::size_t by = line.find("needed by ");
    if (by == std::string::npos) continue;
    const std::string needer = line.substr(by + 10, line.find(' ', by + 10) - (by + 10));
    if (needer == SIGNRUNNER_EXECUTABLE) executableNeedsIt = true;
    if (needer.find("signrunner_window") != std::string::npos) moduleNeedsIt = true;
  }
  ASSERT_NE(run.err.find("signrunner_window"), std::string::npos) << "the module was not loaded:\n" << run.err;
  if (moduleNeedsIt) {
    EXPECT_TRUE(executableNeedsIt) << "the module brings a C++ runtime of its own:\n" << run.err;
  }
}

TEST(WindowModule, AWindowRunWithoutASoundModuleNamesTheFileAndAHeadlessOneNeedsNone) {
#ifndef SIGNRUNNER_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop backend";
#endif
  if (!displayAvailable()) GTEST_SKIP() << "no display; ./test runs this under xvfb-run";
  struct Case {
    const char* name;
    const char* moduleFrom;  // copied in as the module; nullptr: none, "": a text file
    const char* message;
  };
  const std::filesystem::path otherLibrary = "/lib/x86_64-linux-gnu/libz.so.1";
  const std::vector<Case> cases = {
      {"missing", nullptr, ": cannot load the window module %: cannot open shared object file"},
      {"not a shared object", "", ": cannot load the window module %: "},
      {"another library", otherLibrary.c_str(), ": % is not a signrunner window module (it has no signrunner_open_window)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.moduleFrom && *c.moduleFrom && !std::filesystem::exists(c.moduleFrom)) continue;
    PlayFolder play;
    // A copy of the executable in a folder of its own, with its module as the case has it.
    const std::filesystem::path executable = play.folder.path() / "signrunner";
    std::filesystem::copy_file(SIGNRUNNER_EXECUTABLE, executable);
    const std::filesystem::path module = play.folder.path() / "signrunner_window.so";
    if (c.moduleFrom && *c.moduleFrom) std::filesystem::copy_file(c.moduleFrom, module);
    else if (c.moduleFrom) play.folder.write("signrunner_window.so", "not a library\n");

    AppRun window = startApp({"--store", play.store(), "--seconds", "0.1", "--size", "270x480"}, play.folder,
                             {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}}, "window", executable.string())
                        .finish();
    EXPECT_EQ(window.status, 1) << window.err;
    std::string message = c.message;
    message.replace(message.find('%'), 1, module.string());
    EXPECT_EQ(window.err.rfind("signrunner: window" + message, 0), 0u) << window.err;
    EXPECT_EQ(linesOf(window.err).size(), 1u) << window.err;

    AppRun headless = startApp({"--headless", "--store", play.store(), "--seconds", "0.1"}, play.folder, {}, "headless",
                               executable.string())
                          .finish();
    EXPECT_EQ(headless.status, 0) << headless.err;
  }
}

}  // namespace
}  // namespace sr::test

#pragma once
// FirstFrameMark: the moment a run's first frame is done (headless) or shown (a window, right
// after its swap), written once as one line to a file the launcher names, so that whoever
// started the process can time its start to that frame from outside (bench/start_figures.sh)
// without counting the process's exit. The line is the wall-clock time (CLOCK_REALTIME) in
// seconds with nine decimals, "1766662345.123456789", the clock a shell's $EPOCHREALTIME reads.
//
// Off unless asked for: the executable and the probes read FirstFrameMark::EnvironmentName;
// unset or empty, nothing is opened or written, and a runner's frame checks one pointer.
// The file is opened (created, emptied) when the mark is made, so a path that cannot be
// written is refused before the run starts; a run that never shows a frame leaves it empty.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace sr {

class FirstFrameMark {
 public:
  static constexpr const char* EnvironmentName = "SIGNRUNNER_FIRST_FRAME_MARK";

  // The mark asked for by the environment (see open).
  static std::optional<FirstFrameMark> fromEnvironment(std::string* error);
  // A mark written to `path`; nullptr or empty: one that was not asked for. nullopt with
  // `error` naming the variable, the path and the reason when the file cannot be opened.
  static std::optional<FirstFrameMark> open(const char* path, std::string* error);

  // True until the mark is written, and only when one was asked for.
  bool pending() const { return file_ != nullptr; }
  // Writes the line with the time now and closes the file; later calls do nothing.
  void frameDone() {
    if (file_) write();
  }

 private:
  void write();

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace sr

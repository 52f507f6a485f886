#pragma once
// Runner: what every backend (headless, the desktop window, the browser) offers the code
// that plays on it. The owner drives it one frame at a time and keeps its own stop checks
// between frames, so a loop of its own (the executable, a test) and a frame callback that
// the host calls (a browser) drive it alike:
//
//   while (runner.runFrame()) { /* the owner's checks */ }
//   log(runner.stopReason());
//
// Scripted pointer input goes to the runner's pointer queue and lands in the first frame
// that ends at or after its time, on every backend. Each frame's time is handed to the
// engine as the backend measured it; the clock alone limits how long a frame may count.

#include "platform/runner/first_frame_mark.h"
#include "platform/runner/frame_time_list.h"
#include "platform/runner/pointer_queue.h"

#include <string>
#include <string_view>

namespace sr {

class InputRecorder;

class Runner {
 public:
  virtual ~Runner() = default;

  // Runs one frame (a backend in the background may wait instead, running none). Returns
  // false, running nothing, once the backend has ended the run itself (its window closed,
  // Escape); stopReason() then says why in a few words.
  virtual bool runFrame() = 0;
  virtual const std::string& stopReason() const = 0;

  virtual PointerQueue& pointerQueue() = 0;
  // The backend's name as its log lines begin: "headless", "desktop".
  virtual std::string_view name() const = 0;
  // A person plays at it and ends the run when they want; a run without one needs an end
  // of its own (a time limit, a used-up script).
  virtual bool personAtIt() const = 0;

  // A recorded run's frame times, frame by frame, instead of the backend's own; false when the
  // backend keeps its own (a window paces itself).
  virtual bool useFrameTimes(const FrameTimeList& /*times*/) { return false; }
  // Input that reaches the game without the engine's pointer (keys pressing buttons) is also
  // told to `recorder` (nullptr: none). A backend with no such input has nothing to tell.
  virtual void recordInto(InputRecorder* /*recorder*/) {}
  // True once the backend ended the run because it could not start (its window did not
  // open): the run failed, and stopReason() says why.
  virtual bool failed() const { return false; }
  // Called when the process is to end right after this runner goes. A backend whose closing
  // is only the system's work (a window's GL driver: its threads and its memory, the longest
  // part of a window's exit) may leave it to the process's end and return true; the caller
  // then ends the process with std::_Exit once its own files are closed, so that no
  // library's exit handler runs beside a driver left open.
  virtual bool leaveClosingToProcessEnd() { return false; }
  // Given before the first frame: the moment that frame is done (headless) or shown (a
  // window) is written to `mark` (first_frame_mark.h). A backend with no files of its own
  // (the browser) leaves it unwritten.
  virtual void markFirstFrame(FirstFrameMark mark) { static_cast<void>(mark); }
};

}  // namespace sr

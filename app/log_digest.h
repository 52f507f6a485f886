#pragma once
// LogDigest: the stream a play's log writes to. Every byte goes on to the real sink (the
// --log file or standard output) and, while hashing is on, each line into the run's state
// hash too, so the hash covers the log without the run keeping its lines. Lines about where
// the input came from and what the backend did (see isSourceLine) are left out: a run
// recorded in a window, by a script or by the autoplayer, and its replay from the recording,
// play the same game and hash the same.

#include "app/state_hash.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace sr::app {

// A log line ("12.345 input: ...") of the input's source or the backend: "input: ", "bot: ",
// "desktop: ", "headless: ", "screenshot: ", "render: ", "font: ", and the window's audio
// device found missing ("audio: no output device", "audio: no audio driver").
bool isSourceLine(std::string_view line);

class LogDigest final : public std::streambuf {
 public:
  explicit LogDigest(std::ostream& sink) : sink_(sink) {}

  void setHashing(bool on) { hashing_ = on; }
  const Fnv1a& hash() const { return hash_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::ostream& sink_;
  bool hashing_ = false;
  Fnv1a hash_;
  std::string line_;  // the line being written, while hashing
};

}  // namespace sr::app

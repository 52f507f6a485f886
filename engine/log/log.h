#pragma once
// The log: every line the game prints, prefixed with the game time in seconds to three
// decimals ("12.350 GotAbility: Fire"). Lines go to standard output unless a file is set.
// Trace lines (what the engine does: scene loads, panels shown, clips played, store writes)
// are written only while tracing is on. Any stage of the frame may log; nothing is buffered
// past the end of a call, so a killed process keeps every line it printed.

#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sr {

class Log {
 public:
  Log();

  // Where lines go. Returns false (and keeps the current sink) when the file cannot be
  // opened for writing.
  bool openFile(const std::string& path);
  void useStream(std::ostream& stream);  // borrowed; must outlive the log or the next call
  void useStandardOutput();

  // The game time printed before each line, in seconds. Unset: 0.
  void setClock(std::function<double()> gameSeconds);

  void setTracing(bool on) { tracing_ = on; }
  bool tracing() const { return tracing_; }

  void info(std::string_view text);
  // Logs `text` the first time `key` is seen by this log, for problems that would otherwise
  // repeat every frame (an unbound button pressed again and again).
  void infoOnce(const std::string& key, std::string_view text);
  void trace(std::string_view text) {
    if (tracing_) info(text);
  }

  // Tests read what was printed. Keeps every line since the last clear.
  void setCapture(bool on) { capture_ = on; }
  const std::vector<std::string>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  bool contains(std::string_view fragment) const;

  static std::string formatLine(double gameSeconds, std::string_view text);

 private:
  std::ostream* out_;
  std::ofstream file_;
  std::function<double()> clock_;
  bool tracing_ = false;
  bool capture_ = false;
  std::vector<std::string> captured_;
  std::unordered_set<std::string> reported_;
};

}  // namespace sr

/*
 * Stamps each line with the game time, keeps a copy while capture is on, then writes and flushes
 * it to the stream out_ points at.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <iostream>

namespace sr {

Log::Log() : out_(&std::cout) {}

bool Log::openFile(const std::string& path) {
  // Opened apart from file_, so a failure leaves the current sink as it was.
  std::ofstream candidate(path, std::ios::out | std::ios::trunc);
  if (!candidate) return false;
  file_ = std::move(candidate);
  out_ = &file_;
  return true;
}

void Log::useStream(std::ostream& stream) { out_ = &stream; }

void Log::useStandardOutput() { out_ = &std::cout; }

void Log::setClock(std::function<double()> gameSeconds) { clock_ = std::move(gameSeconds); }

std::string Log::formatLine(double gameSeconds, std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", gameSeconds);
  std::string line(stamp);
  line.append(text);
  return line;
}

void Log::info(std::string_view text) {
  std::string line = formatLine(clock_ ? clock_() : 0.0, text);
  if (capture_) captured_.push_back(line);
  if (out_) {
    *out_ << line << '\n';
    out_->flush();
  }
}

void Log::infoOnce(const std::string& key, std::string_view text) {
  // The insert succeeds only for a new key; later texts under it are dropped, even different ones.
  if (reported_.insert(key).second) info(text);
}

bool Log::contains(std::string_view fragment) const {
  // Captured lines include their stamp, so a fragment can match the time too.
  for (const std::string& line : captured_)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace sr

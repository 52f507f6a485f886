/*
 * Opens the mark's file up front and later writes one timestamp line into it; the file pointer
 * doubles as the state that tells whether a mark is still due.
 */
#include "platform/runner/first_frame_mark.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace sr {

std::optional<FirstFrameMark> FirstFrameMark::fromEnvironment(std::string* error) {
  return open(std::getenv(EnvironmentName), error);
}

std::optional<FirstFrameMark> FirstFrameMark::open(const char* path, std::string* error) {
  FirstFrameMark mark;
  // Success without a file, unlike nullopt: pending() is then false and frameDone() does nothing.
  if (!path || !*path) return mark;
  mark.file_.reset(std::fopen(path, "w"));
  if (!mark.file_) {
    *error = std::string(EnvironmentName) + ": cannot write \"" + path + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  return mark;
}

void FirstFrameMark::write() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::fprintf(file_.get(), "%lld.%09ld\n", static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_nsec));
  // Closing flushes the line, and the null pointer stops a second write.
  file_.reset();
}

}  // namespace sr

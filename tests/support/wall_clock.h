#pragma once
// The wall clock as the first-frame mark writes it (platform/runner/first_frame_mark.h), for
// tests that place a mark between two moments of their own.

#include <cstdint>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace sr::test {

inline std::int64_t wallNanoseconds() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The mark file's one line ("1766662345.123456789") as nanoseconds; -1 when the file is not
// exactly one such line.
inline std::int64_t readFirstFrameMark(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  std::smatch parts;
  if (!std::regex_match(whole, parts, std::regex("([0-9]+)\\.([0-9]{9})\n"))) return -1;
  return std::stoll(parts[1].str()) * 1'000'000'000 + std::stoll(parts[2].str());
}

}  // namespace sr::test

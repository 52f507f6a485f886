/*
 * Forwards log bytes to the sink and, while hashing, gathers them into lines, as only a whole line
 * can be kept out of the hash.
 */
#include "app/log_digest.h"

namespace sr::app {

bool isSourceLine(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  // "12.345 input: x" leaves "input: x"; the prefix must stand right after the first space.
  const std::string_view text = line.substr(space + 1);
  // The window's audio device says it is missing in the engine's "audio: " voice, and only then.
  for (std::string_view prefix : {"input: ", "bot: ", "desktop: ", "headless: ", "screenshot: ", "render: ", "font: ",
                                  "audio: no output device", "audio: no audio driver"})
    if (text.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// Single characters take the same path as blocks, so the hash does not depend on how writes are
// split.
LogDigest::int_type LogDigest::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LogDigest::xsputn(const char* bytes, std::streamsize count) {
  if (hashing_) {
    for (std::streamsize i = 0; i < count; ++i) {
      line_ += bytes[i];
      if (bytes[i] != '\n') continue;
      if (!isSourceLine(line_)) hash_.add(line_);
      line_.clear();
    }
  }
  sink_.write(bytes, count);
  return sink_ ? count : 0;
}

int LogDigest::sync() {
  sink_.flush();
  return sink_ ? 0 : -1;
}

}  // namespace sr::app

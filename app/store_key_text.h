#pragma once
// A store key as the store command prints it: control bytes (below 0x20, and 0x7f) as
// "\xNN", so one key is always one line and never moves the terminal. Other bytes, UTF-8
// included, are printed as they are.

#include <cstdio>
#include <string>

namespace sr::app {

inline std::string printableStoreKey(const std::string& key) {
  std::string text;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      text += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    text += escaped;
  }
  return text;
}

}  // namespace sr::app

#pragma once
// The state hash of a run, the summary's "stateHash": a 64-bit FNV-1a hash of the game's log
// lines the run printed from the boot scene's load to the end of its last frame (not those
// of its input's source or its backend, log_digest.h), followed by a
// canonical text of where it ended (endStateText). Two runs of the same build, script and
// seed agree exactly, and so must two builds of the same code (Release and the sanitizer
// build; a browser build): floats enter by their bit patterns, so any change of a result,
// however small, moves the hash.

#include <cstdint>
#include <string>
#include <string_view>

namespace sr {
class Engine;
}

namespace sr::app {

class Fnv1a {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ ^= static_cast<unsigned char>(c);
      value_ *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

// One line each: the frame count and game time; the scene, level, gems and the level's
// gems; every store entry by key; then every running object, roots in creation order and
// each tree depth first, as its path, whether it is active in the hierarchy, and its world
// position. Floats and doubles are written as the hex digits of their bits.
std::string endStateText(Engine& engine);

// `logLines` (the hash of the log so far) carried on over endStateText(engine).
std::uint64_t stateHash(Engine& engine, Fnv1a logLines);

// 16 lower-case hex digits: JSON numbers cannot hold 64 bits everywhere (a browser's can't).
std::string hashText(std::uint64_t hash);

}  // namespace sr::app

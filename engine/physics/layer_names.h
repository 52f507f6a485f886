#pragma once
// LayerNames: the names of the 32 collision layers, so scene files can write "layer":
// "Enemy" and "hitLayers": ["Enemy", "FinalEnemy"] instead of bit numbers. Layer 0 is
// "Default"; the others have no name until the game gives them one at start-up, before it
// loads scenes (the physics world keeps the one table, PhysicsWorld::layerNames()). A layer
// can always be written by its number as well. Header only.

#include <array>
#include <string>
#include <string_view>

namespace sr {

class LayerNames {
 public:
  static constexpr int Count = 32;

  LayerNames() { names_[0] = "Default"; }

  // Names `layer` (0..31). A name used by another layer moves to this one; an empty name
  // clears it. False for a layer out of range.
  bool setName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) return false;
    if (!name.empty())
      for (std::string& n : names_)
        if (n == name) n.clear();
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
  }
  // The layer called `name`, or -1.
  int find(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
      if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
  }
  // The name of `layer`; empty when it has none or is out of range.
  const std::string& name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < Count ? names_[static_cast<std::size_t>(layer)] : none;
  }
  // "Default", "Enemy", ... the named layers, for messages.
  std::string list() const {
    std::string out;
    for (const std::string& n : names_)
      if (!n.empty()) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
  }

 private:
  std::array<std::string, Count> names_;
};

}  // namespace sr

#pragma once
// Whether a render library's key is a recipe file ("textures/road.json") rather than the
// name of something made by code; the mesh, texture and material libraries tell the two
// apart by this ending alone.

#include <string_view>

namespace sr {

inline bool isRecipePath(std::string_view key) { return key.size() > 5 && key.substr(key.size() - 5) == ".json"; }

}  // namespace sr

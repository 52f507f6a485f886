#pragma once
// How the stores name a write of several keys in their trace and failure lines:
// "GAmount = 70, KickLevel = 2".

#include <string>

#include "engine/store/preference_store.h"

namespace sr {

inline std::string describeWrites(const PreferenceStore::Entries& values) {
  std::string text;
  for (const auto& [key, value] : values) {
    if (!text.empty()) text += ", ";
    text += key + " = " + std::to_string(value);
  }
  return text;
}

}  // namespace sr

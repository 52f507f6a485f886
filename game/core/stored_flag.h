#pragma once
// The stored booleans of the game's switches: 1 is on and 0 off; any other stored value reads
// as off (only 1 counts), and an absent key reads as the switch's own answer.

#include "engine/store/preference_store.h"

namespace sr::game {

inline bool readStoredFlag(const PreferenceStore& store, const char* key, bool whenAbsent) {
  if (!store.hasKey(key)) return whenAbsent;
  return store.getInt(key) == 1;  // a stray 2 reads as off
}

inline void writeStoredFlag(PreferenceStore& store, const char* key, bool on) { store.setInt(key, on ? 1 : 0); }

}  // namespace sr::game

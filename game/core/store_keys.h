#pragma once
// Every key the game keeps in the preference store, in one place, with the default each
// progress key reads as when absent. The five accessor keys are read with a presence test by
// PreferencesManager and have their fixed answers there. All values are 32-bit integers;
// booleans are stored as 1 or 0.

#include <cstdint>

namespace sr::game::StoreKeys {

// Progress: written by the game manager, the loader and the attack manager.
inline constexpr const char* CurrentLevelNumber = "CurrentLevelNumber";
inline constexpr std::int32_t CurrentLevelNumberDefault = 1;
inline constexpr const char* GemAmount = "GAmount";
inline constexpr std::int32_t GemAmountDefault = 0;
// Defaults to the loader's firstSceneIndex, a scene value.
inline constexpr const char* CurrentSceneIndex = "CurrentSceneIndex";
inline constexpr const char* KickLevel = "KickLevel";
inline constexpr std::int32_t KickLevelDefault = 1;

// Reached only through PreferencesManager's properties.
inline constexpr const char* AccessorLevelNumber = "CLN";
inline constexpr const char* VersionCode = "VCode";
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* FirstPurchase = "FPUR";

}  // namespace sr::game::StoreKeys

#pragma once
// The kick economy of the final fight: the kick level lives in the preference store and is
// read from it on every use (never cached, so a purchase, the button labels and the kick
// force always agree with what a restart would see); the price of the next level and the
// finishing kick's force follow from it. Kept on the floor of the game's folders because
// three subsystems use it: the game manager sells levels, the HUD shows level and price, the
// final fight kicks with the force. The attack manager offers the same figures as its own.

#include "engine/store/preference_store.h"

#include <cstdint>

namespace sr::game::KickEconomy {

// Kick force per kick level.
inline constexpr std::int32_t BaseForce = 10;
// Gems per kick level in the price of the next level.
inline constexpr std::int32_t PricePerLevel = 50;

// The stored kick level ("KickLevel"), 1 when absent or below 1.
std::int32_t kickLevel(const PreferenceStore& store);
// Stores `level` under "KickLevel" at once.
void setKickLevel(PreferenceStore& store, std::int32_t level);
// The gem price of the next kick level: 50 x the stored level, saturated at the 32-bit limits.
std::int32_t upgradeCost(const PreferenceStore& store);
// The finishing kick's force: BaseForce x the stored level, an integer product as a float.
float finalEnemyForce(const PreferenceStore& store);

}  // namespace sr::game::KickEconomy

#include "game/core/kick_economy.h"

#include "game/core/store_keys.h"
#include "game/core/stored_int.h"

#include <algorithm>

namespace sr::game::KickEconomy {

std::int32_t kickLevel(const PreferenceStore& store) {
  // Kick levels start at 1: a stored 0 or less would make levels free or pay for them.
  return std::max<std::int32_t>(1, store.getInt(StoreKeys::KickLevel, StoreKeys::KickLevelDefault));
}

void setKickLevel(PreferenceStore& store, std::int32_t level) { store.setInt(StoreKeys::KickLevel, level); }

std::int32_t upgradeCost(const PreferenceStore& store) {
  return saturatedInt(static_cast<std::int64_t>(PricePerLevel) * kickLevel(store));
}

float finalEnemyForce(const PreferenceStore& store) {
  // An integer product, then a float: 10, 20, 30 ... (64 bits, as the level comes from the store).
  return static_cast<float>(static_cast<std::int64_t>(BaseForce) * kickLevel(store));
}

}  // namespace sr::game::KickEconomy

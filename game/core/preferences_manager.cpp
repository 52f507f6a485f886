/*
 * Maps typed properties onto preference-store keys and keeps no copy, so each get reads the store
 * afresh. The switches share readFlag and writeFlag, which hold the rule for stored booleans,
 * while the two integers do their own presence test. Claiming the survivor's place happens at
 * creation, before other code looks the accessor up.
 */
#include "game/core/preferences_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/store_keys.h"
#include "game/core/stored_flag.h"

namespace sr::game {

void PreferencesManager::reflect(TypeBuilder<PreferencesManager>& t) {
  t.operation("MakeSingleton", &PreferencesManager::makeSingleton);
}

void PreferencesManager::makeSingleton() { engine().instances().claimSurvivor(*this); }

bool PreferencesManager::readFlag(const char* key, bool whenAbsent) const {
  return readStoredFlag(engine().store(), key, whenAbsent);
}

void PreferencesManager::writeFlag(const char* key, bool value) { writeStoredFlag(engine().store(), key, value); }

std::int32_t PreferencesManager::currentLevelNumber() const {
  PreferenceStore& store = engine().store();
  // The presence test fixes the answer for an absent key at 0 here, whatever getInt would return
  // by itself.
  return store.hasKey(StoreKeys::AccessorLevelNumber) ? store.getInt(StoreKeys::AccessorLevelNumber) : 0;
}
void PreferencesManager::setCurrentLevelNumber(std::int32_t level) {
  engine().store().setInt(StoreKeys::AccessorLevelNumber, level);
}

std::int32_t PreferencesManager::versionCode() const {
  PreferenceStore& store = engine().store();
  return store.hasKey(StoreKeys::VersionCode) ? store.getInt(StoreKeys::VersionCode) : 0;
}
void PreferencesManager::setVersionCode(std::int32_t code) { engine().store().setInt(StoreKeys::VersionCode, code); }

// Absent and invalid differ: with no key music is on, but a stored 2 reads as off.
bool PreferencesManager::isMusicOn() const { return readFlag(StoreKeys::Music, true); }
void PreferencesManager::setIsMusicOn(bool on) { writeFlag(StoreKeys::Music, on); }
bool PreferencesManager::isSoundOn() const { return readFlag(StoreKeys::Sound, true); }
void PreferencesManager::setIsSoundOn(bool on) { writeFlag(StoreKeys::Sound, on); }
// An absent key must read as false, so a fresh store reports no purchase.
bool PreferencesManager::firstPurchase() const { return readFlag(StoreKeys::FirstPurchase, false); }
void PreferencesManager::setFirstPurchase(bool purchased) { writeFlag(StoreKeys::FirstPurchase, purchased); }

}  // namespace sr::game

#include "game/core/preferences_manager.h"

#include "engine/runtime/engine.h"
#include "game/core/store_keys.h"

namespace sr::game {

void PreferencesManager::reflect(TypeBuilder<PreferencesManager>& t) {
  t.operation("MakeSingleton", &PreferencesManager::makeSingleton);
}

void PreferencesManager::makeSingleton() { engine().instances().claimSurvivor(*this); }

bool PreferencesManager::readFlag(const char* key, bool whenAbsent) const {
  PreferenceStore& store = engine().store();
  if (!store.hasKey(key)) return whenAbsent;
  return store.getInt(key) == 1;  // only 1 means on: a stray 2 reads as off
}

void PreferencesManager::writeFlag(const char* key, bool value) { engine().store().setInt(key, value ? 1 : 0); }

std::int32_t PreferencesManager::currentLevelNumber() const {
  PreferenceStore& store = engine().store();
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

bool PreferencesManager::isMusicOn() const { return readFlag(StoreKeys::Music, true); }
void PreferencesManager::setIsMusicOn(bool on) { writeFlag(StoreKeys::Music, on); }
bool PreferencesManager::isSoundOn() const { return readFlag(StoreKeys::Sound, true); }
void PreferencesManager::setIsSoundOn(bool on) { writeFlag(StoreKeys::Sound, on); }
bool PreferencesManager::firstPurchase() const { return readFlag(StoreKeys::FirstPurchase, false); }
void PreferencesManager::setFirstPurchase(bool purchased) { writeFlag(StoreKeys::FirstPurchase, purchased); }

}  // namespace sr::game

#pragma once
// PreferencesManager: typed properties over five keys of the preference store (a level number
// of its own, a version code, the music and sound switches, a first-purchase flag); of the
// game, only the audio manager also keeps two of them, the switches (stored_flag.h). Each property reads with a presence test (a fixed answer
// when the key is absent) and each set is one write of the store.
//
// A survivor: the first accessor of a run registers itself and keeps its object across scene
// loads; a copy in a later scene destroys its own object. Others reach it with
// PreferencesManager::instance(engine).

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/core/class_instance.h"

#include <cstdint>

namespace sr::game {

class PreferencesManager : public Component {
 public:
  static constexpr const char* TypeName = "PreferencesManager";
  static void reflect(TypeBuilder<PreferencesManager>& t);

  // The surviving accessor, or nullptr.
  static PreferencesManager* instance(Engine& engine) { return classInstance<PreferencesManager>(engine); }

  // "CLN": 0 when absent. Separate from the game's "CurrentLevelNumber".
  std::int32_t currentLevelNumber() const;
  void setCurrentLevelNumber(std::int32_t level);
  // "VCode": 0 when absent.
  std::int32_t versionCode() const;
  void setVersionCode(std::int32_t code);
  // "Music": true when absent, else true only for a stored 1.
  bool isMusicOn() const;
  void setIsMusicOn(bool on);
  // "Sound": true when absent, else true only for a stored 1.
  bool isSoundOn() const;
  void setIsSoundOn(bool on);
  // "FPUR": false when absent, else true only for a stored 1.
  bool firstPurchase() const;
  void setFirstPurchase(bool purchased);

  // Keeps this accessor as the one survivor, or removes its object when another lives.
  // Called once, at creation.
  void makeSingleton();

  void onCreate() override { makeSingleton(); }

 private:
  bool readFlag(const char* key, bool whenAbsent) const;
  void writeFlag(const char* key, bool value);
};

}  // namespace sr::game

#pragma once
// GameManager: the state of one level scene. It holds the active theme, the play-phase flags
// the movement and combat components read every frame (started, container stopped, player
// killed), the gem bank and the level's own gem count, and the level number; it banks the
// level's gems with the score-tower multiplier at the end of a level and sells kick levels
// before the first tap. It is the entry point of the level-flow buttons: start, replay, next
// level, kick upgrade.
//
// One per level scene; it does not survive loads, so every (re)loaded level starts from the
// store. Created before every other level component (negative priority) because the player,
// the ability registry and the attack manager read maxHealth, gameStartEvent and gameName in
// their own creation. Others reach it with GameManager::instance(engine).
//
// It reads no other game folder: the kick economy lives beside it in core, the score tower
// hands over its block count when it is created, and whoever shows the bank or the kick
// level (the HUD) subscribes to gemAmountChanged and kickLevelChanged.
//
// Play phases, as the flags show them:
//   waiting for the first tap   started no,  stopped no,  killed no
//   running                     started yes, stopped no,  killed no
//   halted / final fight        started yes, stopped yes, killed no
//   dead                        started yes, killed yes (never cleared in the scene)

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/store/preference_store.h"
#include "game/core/class_instance.h"
#include "game/core/game_name.h"
#include "game/core/notification.h"

#include <functional>

namespace sr::game {

class GameManager : public Component {
 public:
  static constexpr const char* TypeName = "GameManager";
  static constexpr int CreationPriority = -100;
  static void reflect(TypeBuilder<GameManager>& t);

  // The registered manager of the loaded level, or nullptr (none loaded, or destroyed).
  static GameManager* instance(Engine& engine) { return classInstance<GameManager>(engine); }

  // ---- scene values
  ObjectHandle gameCanvas;         // parent of the flying gem icons
  float maxHealth = 1000;          // the player's starting health and the health bar's full value
  ObjectHandle enemyKillVFX;       // puff effect template where an enemy or agent dies
  ObjectHandle startGamePanel;     // destroyed at the first tap
  ObjectHandle kickUpgradeButton;  // hidden at the first tap
  GameName gameName = GameName::Tenvar;  // replaced by the launch theme when the app sets one

  // ---- shared state
  // Raised on every set of gameStarted (the first tap); the player subscribes its run.
  Notification gameStartEvent;
  // Raised on every set of the bank (gemAmount() has the new value); the HUD shows it.
  Notification gemAmountChanged;
  // Raised after a kick level was bought and stored; the HUD refreshes the kick labels.
  Notification kickLevelChanged;
  bool playerKilled = false;       // set by the player when its health reaches 0
  int currentLevelGainedGem = 0;   // gems collected in this level, before the multiplier

  // ---- properties
  // The bank as shown in the HUD. Setting writes the HUD gem text, not the store.
  int gemAmount() const { return gemAmount_; }
  void setGemAmount(int gems);
  // Setting stores the flag, then raises gameStartEvent if it has subscribers (any value).
  bool gameStarted() const { return gameStarted_; }
  void setGameStarted(bool started);
  // The level number from 1. Setting also writes "CurrentLevelNumber".
  int currentLevel() const { return currentLevel_; }
  void setCurrentLevel(int level);
  // The next-level step: the level number plus one, written under "CurrentLevelNumber" in one
  // write with `alsoStored` (the loader's next scene), so a restart never sees one without
  // the other.
  void advanceLevel(const PreferenceStore::Entries& alsoStored);
  bool mainContainerStopped() const { return mainContainerStopped_; }
  void setMainContainerStopped(bool stopped) { mainContainerStopped_ = stopped; }
  // The level's gems times (1 + 0.2 per score-tower block touched), computed in 32-bit float
  // and rounded to the nearest integer, halves to even.
  int incomeGem() const;
  // Where incomeGem() reads the blocks touched: handed over by the level's score tower when
  // it is created (after this manager). Without one the count is 0.
  void setScoreBlockCount(std::function<int()> count);

  // ---- operations (bound by the scene's buttons and the end-level panel)
  // The first tap: starts play, destroys the start panel, hides the kick-upgrade button.
  void onStartGamePanelClicked();
  // Reloads the current level scene through the loader.
  void replay();
  // Loads the next level scene through the loader, which also advances the level number.
  void nextLevel();
  // Buys one kick level when the bank holds its cost (game/core/kick_economy.h), then raises
  // kickLevelChanged; otherwise nothing happens. The lower bank and the higher kick level are
  // stored in one write.
  void onUpgradeKickButtonClicked();
  // Writes the bank under "GAmount".
  void saveGemAmount();
  // Replaces the level's raw gems in the bank by incomeGem() and stores the bank.
  void calculateEndLevelGem();

  void onCreate() override;
  void onStart() override;

 private:
  int currentLevel_ = 1;
  bool gameStarted_ = false;
  int gemAmount_ = 0;
  bool mainContainerStopped_ = false;
  std::function<int()> scoreBlockCount_;
};

}  // namespace sr::game

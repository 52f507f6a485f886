#pragma once
// UIManager: the heads-up display of a level: the gem counter, the level label, the
// kick-upgrade button's labels, and the failed, final-fight and end-level panels. It
// subscribes to the game manager's gemAmountChanged (the gem text) and kickLevelChanged (the
// kick labels after a purchase); the player and the final fight swap its panels.
//
// One per level scene, registered at creation when no live one is; reached with
// UIManager::instance(engine). At creation it hides the failed panel; before its first frame
// it writes the kick labels and "Level N" (the game manager, created first, has read N).
// Every text reference is optional: a scene without one simply shows nothing there.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera_shake.h"
#include "engine/render/color_gradient.h"
#include "engine/ui/screen_flash.h"
#include "engine/ui/text.h"
#include "game/core/class_instance.h"
#include "game/core/notification.h"

#include <string>

namespace sr::game {

class GameManager;

class UIManager : public Component {
 public:
  static constexpr const char* TypeName = "UIManager";
  static void reflect(TypeBuilder<UIManager>& t);

  // The registered HUD of the loaded level, or nullptr.
  static UIManager* instance(Engine& engine) { return classInstance<UIManager>(engine); }

  // ---- scene values
  ObjectHandle failedPanel;      // shown after the player's death; hidden at creation
  ObjectHandle endLevelPanel;    // the end-level panel; the scene starts it hidden
  ObjectHandle finalEnemyPanel;  // the tap panel of the final fight
  ComponentHandle<Text> gemText;                 // the gem bank, written by the game manager
  ComponentHandle<Text> kickButtonLevelText;     // "Lvl N" on the kick-upgrade button
  ComponentHandle<Text> kickButtonUpgradeCost;   // the price of the next kick level
  ComponentHandle<Text> levelNumber;             // "Level N"
  ObjectHandle fightVFX;  // template of the final fight's hit effect
  // The screen-level jolts of the level's big moments (the fight's blows, the kick, the
  // flight, the banking); either may be missing, and then that effect is simply not there.
  ComponentHandle<CameraShake> cameraShake;  // on the main camera
  ComponentHandle<ScreenFlash> screenFlash;  // a full-screen image of the canvas
  // The jolt each fight hit effect comes with.
  static constexpr float HitShakeMeters = 0.08f;
  static constexpr float HitShakeSeconds = 0.15f;
  // Red when empty, green when full: the encounter's timer takes its colour from it.
  ColorGradient healtGradient;
  // The hand-sign sprites (texture keys) the encounter's hint shows, per theme and sign
  // number, and the one it shows when no sign is known (no ability gained yet, or none the
  // theme can fire).
  std::string tenvarHand1, tenvarHand2, tenvarHand3;
  std::string brakkaHand1, brakkaHand2, brakkaHand3;
  std::string unknownHand;

  // The sprite of sign `number` (1..3) in `tenvar` or the other theme; unknownHand for any
  // other number.
  const std::string& handSprite(bool tenvar, int number) const;
  // The gem pickup's effects.
  ObjectHandle collectGemVFX;  // effect template copied onto the character at each pickup
  ObjectHandle gemBox;         // the HUD's gem box: where flying gem icons go
  ObjectHandle gemIcon;        // template of one flying gem icon (a screen-space object)

  // Game time before the first flying icon leaves, and between one icon and the next.
  static constexpr float IncomeFirstDelaySeconds = 0.1f;
  static constexpr float IncomeSpacingSeconds = 0.05f;
  // The flight of one icon to the gem box.
  static constexpr float IncomeFlightSeconds = 0.2f;
  // How far icons scatter around their start, in screen units per icon.
  static constexpr float IncomeScatterPerIcon = 10;

  // Writes "Lvl " and the stored kick level, and the price of the next level.
  void updateUpgradeKickButtonUI();
  // The gem bank as the HUD shows it: a plain decimal number.
  void showGemAmount(int gems);
  // Hides the final-fight panel and shows the failed panel (2 s after the player's death).
  void showFailedPanel();
  // The final fight begins: the gem box hides and the tap panel shows.
  void finalEnemyUI();
  // The finishing kick: the tap panel hides and the gem box returns.
  void hideFinalEnemyPanel();
  // Hides the final-fight panel and shows the end-level panel (after the final flight).
  void showEndLevelPanel();
  // A copy of fightVFX at `position` (world) with no rotation, as a root; it removes itself
  // when its effect is done. Nothing without a template. The camera jolts with it.
  void createFightVFX(Vec3 position);
  // Shakes the view: `meters` dying away over `seconds`.
  void shakeCamera(float meters, float seconds);
  // Flashes the screen in `color`, fading out over `seconds`.
  void flashScreen(Color color, float seconds);
  // A copy of collectGemVFX under `character`, keeping the template's local placement.
  // Nothing without a template. The caller hands the character over: the HUD does not read
  // the player's folder.
  void createCollectGemVFX(Object& character);
  // `count` copies of `iconTemplate` under the game manager's canvas, scattered within
  // count x 10 screen units of `startPosition` (screen pixels), each flying to where gemBox is
  // when its flight is made: the first leaves after 0.1 s, each next one 0.05 s later, each
  // flight 0.2 s. The icons stay where they land (a template may remove itself). Nothing for
  // a count of 0 or less, or without a template, a canvas or a gem box.
  void incomeEffect(Vec2 startPosition, const ObjectHandle& iconTemplate, int count);

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  ComponentHandle<GameManager> subscribedTo_;
  Notification::SubscriptionId gemSubscription_ = 0;
  Notification::SubscriptionId kickSubscription_ = 0;
};

}  // namespace sr::game

/*
 * Runs a three-step sign puzzle against a draining timer, and sweeps the track ahead for the
 * sealing attack. enterSlowMotion sets up the state, update() drains the timer and has beginStep
 * work out the sign each step expects, and attackButton compares presses with that sign. Both
 * outcomes, attack after the third correct sign and the timeout in update(), send the group at the
 * player and go through exitSlowMotion. hintButtonInitiated links presses to frames: clearing it
 * asks the next update() for a new sign.
 */
#include "game/combat/attack_manager.h"

#include "engine/runtime/engine.h"
#include "game/combat/enemies_parent.h"
#include "game/combat/enemy.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/core/kick_economy.h"
#include "game/ui/audio_manager.h"
#include "game/ui/ui_manager.h"

#include <string>

namespace sr::game {

void AttackManager::reflect(TypeBuilder<AttackManager>& t) {
  t.field("hitLayer", &AttackManager::hitLayer)
      .field("hintButton", &AttackManager::hintButton)
      .field("hintButtonHintImage", &AttackManager::hintButtonHintImage)
      .field("hintButtonCorrectImage", &AttackManager::hintButtonCorrectImage)
      .field("hintButtonFalseImage", &AttackManager::hintButtonFalseImage)
      .field("hintProgressSpeed", &AttackManager::hintProgressSpeed)
      .field("tenvarAttackButtons", &AttackManager::tenvarAttackButtons)
      .field("brakkaAttackButtons", &AttackManager::brakkaAttackButtons)
      .field("isAttacking", &AttackManager::isAttacking)
      .field("skillAmount", &AttackManager::skillAmount)
      .field("inSlowMotion", &AttackManager::inSlowMotion)
      .operation("AttackButton", &AttackManager::attackButton)
      .operation("ExitSlowMotion", &AttackManager::exitSlowMotion)
      .operation("ActiveAttackButtons", &AttackManager::activeAttackButtons)
      .operation("SealedAttack", &AttackManager::sealedAttack)
      .operation("TurnadoAttack", &AttackManager::turnadoAttack)
      .operation("GunAttack", &AttackManager::gunAttack);
}

void AttackManager::onCreate() {
  registerClassInstance(*this);
  // Hides the buttons until an encounter starts. This already reads the theme, so the game manager
  // has to be registered by now.
  activeAttackButtons(false);
  if (Button* button = hintButton.get()) hintButtonImage = button->object().get<Image>();
  // The timer starts where the scene's image stands (full without one).
  if (const Image* timer = hintButtonImage.get()) fill_ = timer->fillAmount();
}

// Without a game manager the theme counts as Tenvar, so a level still has one set of buttons to
// show.
bool AttackManager::tenvarTheme() const {
  const GameManager* manager = GameManager::instance(engine());
  return !manager || manager->gameName == GameName::Tenvar;
}

// The theme is looked up on every call, so it must not change while the buttons are up, or hiding
// would reach the other set.
void AttackManager::activeAttackButtons(bool active) {
  if (Button* button = hintButton.get()) button->object().setActive(active);
  if (Object* buttons = (tenvarTheme() ? tenvarAttackButtons : brakkaAttackButtons).get()) buttons->setActive(active);
}

void AttackManager::setTimerFill(float fill) {
  // A NaN fails the first comparison and becomes 0, so the stored fill stays within 0..1 whatever
  // comes in.
  fill_ = fill > 0 ? (fill < 1 ? fill : 1.0f) : 0.0f;
  if (Image* timer = hintButtonImage.get()) timer->setFillAmount(fill_);
}

void AttackManager::enterSlowMotion(EnemiesParent& group) {
  inSlowMotion = true;
  enemiesParent = group.object().handle();
  hintNumber = 1;
  const AbilityManger* registry = AbilityManger::instance(engine());
  // The combination is copied here, so the signs asked for stay the same for the whole encounter.
  // No registry and no combination both give an empty string, which beginStep treats as no known
  // sign.
  currentAbilityStr = registry ? registry->getCurrentAbilityStr().value_or(std::string()) : std::string();
  hintButtonInitiated = false;
  // Clears the attacking state a won encounter set, since the group only threatens a character
  // that is not attacking.
  if (fighter_.setAttacking) fighter_.setAttacking(false);
  activeAttackButtons(true);
  if (TimeScaler* scaler = TimeScaler::instance(engine())) scaler->scaleDown();
  ++encounters.started;
  if (engine().log().tracing()) {
    const auto current = registry ? registry->currentAbility() : std::nullopt;
    engine().log().trace("encounter: " + group.object().path() + " begins; ability " +
                         (current ? abilityTypeName(*current) : "none") + ", signs " +
                         (currentAbilityStr.empty() ? "none known" : currentAbilityStr) + ", timer at " +
                         std::to_string(fill_));
  }
}

void AttackManager::update() {
  // Outside an encounter the timer stands still, keeping the fill for the next one.
  if (!inSlowMotion || hintNumber > StepCount) return;
  // Game time, not slowed: slow motion reaches only animations and the runner.
  setTimerFill(fill_ - engine().clock().deltaTime() * hintProgressSpeed);
  if (Image* timer = hintButtonImage.get())
    if (const UIManager* hud = UIManager::instance(engine())) timer->color = hud->healtGradient.evaluate(fill_);
  // Checked before beginStep, so a step that has run out gets no new hint. exitSlowMotion refills
  // the timer and clears inSlowMotion, so the timeout is handled once; it leaves enemiesParent
  // alone, which is why the group can still be sent afterwards.
  if (fill_ <= 0) {
    ++encounters.timedOut;
    engine().log().trace("encounter: step " + std::to_string(hintNumber) + " timed out; the group runs at the player");
    exitSlowMotion();
    if (Object* group = enemiesParent.get())
      if (EnemiesParent* enemies = group->get<EnemiesParent>()) enemies->attackToPlayer();
    return;
  }
  // Runs once per step: beginStep sets the flag, and a correct sign clears it again.
  if (!hintButtonInitiated) beginStep();
}

void AttackManager::beginStep() {
  hintButtonInitiated = true;
  const std::size_t index = static_cast<std::size_t>(hintNumber - 1);
  const UIManager* hud = UIManager::instance(engine());
  Image* hint = hintButtonHintImage.get();
  // An expected sign of 0 matches none of the buttons 1..3, so every press counts as wrong until
  // the timer runs out.
  if (index >= currentAbilityStr.size()) {
    // No combination (no door taken yet): nothing to read, no sign is right.
    currentAbilityCurrentButtonNum = 0;
    if (hint && hud) hint->sprite = hud->unknownHand;
    engine().log().trace("encounter: step " + std::to_string(hintNumber) + " of 3: no sign is known");
    return;
  }
  // Steps count from 1 and characters from 0: with "213" at step 2, index 1 holds '1', and '1' -
  // '0' gives sign 1.
  currentAbilityCurrentButtonNum = currentAbilityStr[index] - '0';
  // A sign outside 1..3 leaves the previous picture in place.
  if (hint && hud && currentAbilityCurrentButtonNum >= 1 && currentAbilityCurrentButtonNum <= StepCount)
    hint->sprite = hud->handSprite(tenvarTheme(), currentAbilityCurrentButtonNum);
  engine().log().trace("encounter: step " + std::to_string(hintNumber) + " of 3 expects sign " +
                       std::to_string(currentAbilityCurrentButtonNum));
}

void AttackManager::attackButton(int buttonNum) {
  if (AudioManager* audio = AudioManager::instance(engine())) audio->playSFX(audio->click);
  if (buttonNum != currentAbilityCurrentButtonNum) {
    engine().log().trace("encounter: sign " + std::to_string(buttonNum) + " is wrong at step " +
                         std::to_string(hintNumber));
    pop(hintButtonFalseImage);
    return;
  }
  // The third correct sign does not advance hintNumber; attack closes the encounter through
  // exitSlowMotion. With no registry or no current ability nothing fires, and the timer keeps
  // draining.
  if (hintNumber >= StepCount) {
    const AbilityManger* registry = AbilityManger::instance(engine());
    if (const auto current = registry ? registry->currentAbility() : std::nullopt) attack(*current);
    return;
  }
  hintButtonInitiated = false;
  ++hintNumber;
  setTimerFill(1);
  pop(hintButtonCorrectImage);
}

// The image is hidden by a scale of 0, not by deactivation. One pop takes 0.2 + 0.1 + 0.2 = 0.5 s.
void AttackManager::pop(const ComponentHandle<Image>& image) {
  Image* feedback = image.get();
  if (!feedback) return;
  // A new press starts a new pop over a running one.
  TweenSystem& tweens = engine().tweens();
  Object& o = feedback->object();
  tweens.sequence()
      .append(tweens.scale(o, 1.0f, PopGrowSeconds))
      .interval(PopHoldSeconds)
      .append(tweens.scale(o, 0.0f, PopShrinkSeconds));
}

void AttackManager::attack(AbilityManger::AbilityType ability) {
  engine().log().info(std::string("CurrentAbility:") + abilityTypeName(ability));
  AudioManager* audio = AudioManager::instance(engine());
  using A = AbilityManger::AbilityType;
  ClipRef clip;
  if (audio) clip = audio->beforekick;
  const auto index = static_cast<std::size_t>(ability);
  // Guards the character's operation and the sound against a value past the named abilities. The
  // win is still counted and the group still sent.
  const bool known = index < EnumNames<A>::names.size();
  // The spinning abilities sound the attack, every other one the charge; a value outside the
  // enumeration calls nothing and plays nothing.
  if (audio) clip = (ability == A::SwordRotate || ability == A::Turnado) ? audio->attack : audio->beforekick;
  if (known && fighter_.perform) fighter_.perform(ability);
  if (audio && clip && known) audio->playSFX(clip);
  ++encounters.won;
  if (fighter_.setAttacking) fighter_.setAttacking(true);
  if (Object* group = enemiesParent.get())
    if (EnemiesParent* enemies = group->get<EnemiesParent>()) enemies->attackToPlayer();
  exitSlowMotion();
}

// Shared ending of a won and a lost encounter. The full timer set here is what the next encounter
// starts from.
void AttackManager::exitSlowMotion() {
  inSlowMotion = false;
  setTimerFill(1);
  activeAttackButtons(false);
  if (TimeScaler* scaler = TimeScaler::instance(engine())) scaler->scaleUp();
}

void AttackManager::sealedAttack() {
  const Object* who = character();
  // Only z follows the character; the sweep starts at x 0, so it covers the track evenly wherever
  // the runner steers. Without a character this object's own z serves.
  const float z = who ? who->position().z : object().position().z;
  const int hits = engine().physics().sphereSweepAll({0, 0, z}, SealRadius, {0, 0, 1}, SealDistance, hitLayer, sealHits_);
  for (int i = 0; i < hits; ++i) {
    // The limit counts hits, not enemies: with skillAmount 5, hits 0 to 4 are handled, and one
    // without an Enemy uses up a place. At 0 or below only hit 0 is.
    if (i > 0 && i >= skillAmount) break;  // the first hit is always sealed
    Collider* c = sealHits_[static_cast<std::size_t>(i)].collider.get();
    if (!c) continue;
    if (Enemy* enemy = c->object().get<Enemy>()) enemy->makeSealed();
    else engine().log().infoOnce("AttackManager/seal-no-enemy/" + c->object().path(),
                                 "AttackManager: the sealing attack hit " + c->object().path() +
                                     ", which is on its hitLayer but carries no Enemy");
  }
}

// The level is not cached here: these four methods go to the engine's store, so price and force
// follow a level change by themselves.
std::int32_t AttackManager::kickLevel() const { return KickEconomy::kickLevel(engine().store()); }

void AttackManager::setKickLevel(std::int32_t level) { KickEconomy::setKickLevel(engine().store(), level); }

std::int32_t AttackManager::kickUpgradeCost() const { return KickEconomy::upgradeCost(engine().store()); }

float AttackManager::finalEnemyForce() const { return KickEconomy::finalEnemyForce(engine().store()); }

}  // namespace sr::game

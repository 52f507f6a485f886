/*
 * Turns the animation clips' events into calls on the level's class-wide instances. Each handler
 * looks its target up afresh at the event and, when there is none, reports it through missing()
 * and does nothing more. Both punch events share punch(), which shows the effect, plays the sound,
 * flips the hand and then passes the blow on.
 */
#include "game/player/player_animation_script.h"

#include "engine/runtime/engine.h"
#include "game/combat/time_scaler.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/ui/audio_manager.h"
#include "game/ui/ui_manager.h"

#include <string>

namespace sr::game {

void PlayerAnimationScript::missing(const char* event, const char* what) {
  // Event and target together form the key, so a repeating clip logs the same gap once, while Move
  // and Stop without a GameManager log one line each.
  engine().log().infoOnce(std::string("PlayerAnimationScript/") + event + "/" + what,
                          std::string("PlayerAnimationScript at ") + object().path() + ": event " + event + ": no " +
                              what + " is running; the event does nothing");
}

void PlayerAnimationScript::move() {
  if (GameManager* manager = GameManager::instance(engine())) manager->setMainContainerStopped(false);
  else missing("Move", "GameManager");
}

void PlayerAnimationScript::stop() {
  if (GameManager* manager = GameManager::instance(engine())) manager->setMainContainerStopped(true);
  else missing("Stop", "GameManager");
}

void PlayerAnimationScript::idle() {
  if (Player* player = Player::instance(engine())) player->idleAnimation();
  else missing("Idle", "Player");
}

void PlayerAnimationScript::resetTimeScale() {
  if (TimeScaler* scaler = TimeScaler::instance(engine())) scaler->scaleUp();
  else missing("ResetTimeScale", "TimeScaler");
}

void PlayerAnimationScript::punchLeft() { punch(true); }
void PlayerAnimationScript::punchRight() { punch(false); }

void PlayerAnimationScript::punch(bool leftHand) {
  const char* event = leftHand ? "PunchLeft" : "PunchRight";
  Player* player = Player::instance(engine());
  if (!player) {
    missing(event, "Player");
    return;
  }
  const ObjectHandle& hand = leftHand ? player->leftHandTransform : player->rightHandTransform;
  // The HUD, the hand object and the audio manager are each optional: a missing one costs only its
  // effect or sound, and the blow still lands.
  if (UIManager* hud = UIManager::instance(engine())) {
    if (const Object* handObject = hand.get()) hud->createFightVFX(handObject->position());
  }
  if (AudioManager* audio = AudioManager::instance(engine())) audio->playSFX(audio->punch);
  // A left punch makes the next one a right punch, and the other way round.
  player->rightHand = leftHand;
  // Comes last, so whatever finalPunchLanded runs already sees the hand chosen for the next punch.
  player->attackToFinalEnemy();
}

void PlayerAnimationScript::finalEnemyKick() {
  if (Player* player = Player::instance(engine())) player->finishHim();
  else missing("FinalEnemyKick", "Player");
}

}  // namespace sr::game

/*
 * Runs the boss fight as a chain of callbacks and routines. The trigger starts it, a timed loop
 * throws the boss's punches, and landed punches on either side lower a health that starts at 1.
 * Clearing isAttacking ends the loop; a beaten boss then goes through kick, freeze, flight and end
 * panel, with the tap panel's gauge, read at launch, scaling the flight. The character's punches
 * and kick arrive through callbacks stored on the Player, so onStart must run before the first of
 * them lands.
 */
#include "game/finale/final_enemy.h"

#include "engine/runtime/engine.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "game/finale/final_enemy_panel.h"
#include "game/movement/camera_follow.h"
#include "game/player/player.h"
#include "game/ui/audio_manager.h"
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace sr::game {

namespace {

// A float as the fight prints it: up to six significant digits.
std::string decimal(float value) {
  // The longest results, such as -1.17549e-38, take about a dozen characters, so 32 leaves room.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Taking a pointer to member lets the clip be read only once an AudioManager is found; without one
// the call is silent.
void playClip(Engine& engine, ClipRef AudioManager::*clip) {
  if (AudioManager* audio = AudioManager::instance(engine)) audio->playSFX(audio->*clip);
}

}  // namespace

void setPlayerFinalHealth(Engine& engine, Player& player, float value) {
  // The field keeps the raw value, even below zero, because attackToPlayer tests it and not the
  // bar for defeat.
  player.finalHealth = value;
  if (FinalEnemyPanel* panel = FinalEnemyPanel::instance(engine))
    if (Image* bar = panel->playerProgress.get()) bar->setFillAmount(value);
}

void FinalEnemy::reflect(TypeBuilder<FinalEnemy>& t) {
  t.field("animator", &FinalEnemy::animator)
      .field("pelvis", &FinalEnemy::pelvis)
      .field("rightHandTransform", &FinalEnemy::rightHandTransform)
      .field("leftHandTransform", &FinalEnemy::leftHandTransform)
      .field("isAttacking", &FinalEnemy::isAttacking)
      .field("rightHand", &FinalEnemy::rightHand)
      .operation("AttackToPlayer", &FinalEnemy::attackToPlayer)
      .operation("AddForce", &FinalEnemy::addForce);
}

void FinalEnemy::onStart() {
  // Losing the registration ends the setup here. player_ then stays empty, so this object's
  // onDestroy leaves the registered boss's callbacks alone.
  if (!registerClassInstance(*this)) return;
  // The character cannot read this folder: hand it what its punch and kick events do.
  if (Player* player = Player::instance(engine())) {
    player_ = player;
    // The callbacks outlive this call on the Player, so they hold handles and look both objects up
    // again at each event.
    const ComponentHandle<FinalEnemy> self(this);
    player->finalPunchLanded = [self, p = ComponentHandle<Player>(player)] {
      FinalEnemy* boss = self.get();
      Player* character = p.get();
      if (boss && character) boss->playerPunchLanded(*character);
    };
    player->finalKickLanded = [self, p = ComponentHandle<Player>(player)] {
      FinalEnemy* boss = self.get();
      Player* character = p.get();
      if (boss && character) boss->finishHim(*character);
    };
  }
}

void FinalEnemy::onDestroy() {
  if (Player* player = player_.get()) {
    player->finalPunchLanded = nullptr;
    player->finalKickLanded = nullptr;
  }
}

void FinalEnemy::setHealth(float value) {
  health_ = value;
  if (FinalEnemyPanel* panel = FinalEnemyPanel::instance(engine()))
    if (Image* bar = panel->enemyProgress.get()) bar->setFillAmount(value);
}

void FinalEnemy::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  Player* player = Player::instance(engine());
  if (!player) return;
  beginFight(*player);
}

void FinalEnemy::beginFight(Player& player) {
  fightStarted_ = true;
  engine().log().trace("final enemy: the fight starts");
  if (GameManager* manager = GameManager::instance(engine())) manager->setMainContainerStopped(true);
  if (CameraFollow* camera = CameraFollow::instance(engine())) camera->cameraState = CameraFollow::CameraState::Attack;
  if (UIManager* hud = UIManager::instance(engine())) hud->finalEnemyUI();
  player.idleFightAnimation();
  // The loop waits before it strikes, so the first punch starts about 2 s after contact and a
  // fifth would start at about 10 s.
  startRoutine(startAttack());
}

Routine FinalEnemy::startAttack() {
  isAttacking = true;
  while (isAttacking) {
    engine().log().info("Waiting for 2 sec.");
    co_await seconds(PunchIntervalSeconds);
    // Either side may be beaten during the wait; without this second test the boss would throw one
    // more punch.
    if (isAttacking) {
      // The trigger only starts the clip. Damage comes later, when the clip's event reaches
      // attackToPlayer.
      if (Animator* a = animator.get()) a->setTrigger(rightHand ? "PunchRight" : "PunchLeft");
      engine().log().info(rightHand ? "righthand punch" : "lefthand punch");
    }
    rightHand = !rightHand;
  }
}

void FinalEnemy::attackToPlayer() {
  Player* player = Player::instance(engine());
  if (!player) return;
  playClip(engine(), &AudioManager::punch);
  // From 1 the health goes 0.79, 0.58, 0.37, 0.16 and then about -0.05, so the fifth punch passes
  // the test below.
  setPlayerFinalHealth(engine(), *player, player->finalHealth - PunchDamage);
  engine().log().info("FinalHealth: " + decimal(player->finalHealth));
  engine().log().trace("final enemy: a punch of the boss lands, the character's health " + decimal(player->finalHealth));
  if (player->finalHealth <= 0) {
    isAttacking = false;
    // finalHealth is kept apart from the health set here, so the defeat has to be carried over.
    player->setHealth(0);
  }
}

void FinalEnemy::playerPunchLanded(Player& player) {
  setHealth(health_ - PunchDamage);
  engine().log().trace("final enemy: a punch of the character lands, the boss's health " + decimal(health_));
  // canAttack doubles as a latch: later punches may push health_ further down, but with the flag
  // cleared they do not start a second kick.
  if (health_ <= 0 && player.canAttack) {
    player.canAttack = false;
    isAttacking = false;
    // Stops the gauge draining, since addForce reads it only after the kick and the freeze.
    if (FinalEnemyPanel* panel = FinalEnemyPanel::instance(engine())) panel->isAttacking = false;
    engine().log().trace("final enemy: the kick");
    player.kick();
  }
}

void FinalEnemy::finishHim(Player& player) {
  // One kick launches the enemy once, whatever replays the kick's event.
  if (kicked_) return;
  kicked_ = true;
  // Speed 0 holds both poses. Only the character's animator goes back to 1, in finishHimRoutine;
  // the boss's is disabled in addForce.
  if (Animator* a = player.animator.get()) a->setSpeed(0);
  if (Animator* a = animator.get()) a->setSpeed(0);
  playClip(engine(), &AudioManager::beforekick);
  if (CameraFollow* camera = CameraFollow::instance(engine())) camera->cameraState = CameraFollow::CameraState::Normal;
  if (UIManager* hud = UIManager::instance(engine())) {
    hud->hideFinalEnemyPanel();
    hud->flashScreen(KickFlashColor, KickFlashSeconds);
    hud->shakeCamera(KickShakeMeters, KickShakeSeconds);
  }
  startRoutine(finishHimRoutine());
}

Routine FinalEnemy::finishHimRoutine() {
  co_await seconds(FreezeSeconds);
  // In the Normal state the camera takes its z from this handle, so the swap makes it track the
  // flight; its x still comes from xFollowObject.
  if (CameraFollow* camera = CameraFollow::instance(engine()))
    if (Object* followed = pelvis.get()) camera->player = followed->handle();
  if (Player* player = player_.get())
    if (Animator* a = player->animator.get()) a->setSpeed(1);
  addForce();
}

void FinalEnemy::addForce() {
  const AttackManager* attack = AttackManager::instance(engine());
  const FinalEnemyPanel* panel = FinalEnemyPanel::instance(engine());
  const float baseForce = attack ? attack->finalEnemyForce() : 0.0f;
  const float gauge = panel ? panel->gauge() : 0.0f;
  // A base force of 40 with the gauge at 0.6 gives 40 x 0.6 x 5 = 120 m, flown in 1.2 s. An empty
  // gauge gives 0 m over the 1 s minimum, so the sequence still completes and leads to endLevel.
  const float force = baseForce * gauge * 5;
  const float duration = std::max(1.0f, force / 100);
  flightDistance_ = force;
  engine().log().trace("final enemy: flies " + decimal(force) + " m in " + decimal(duration) + " s");
  if (Animator* a = animator.get()) a->setEnabled(false);
  playClip(engine(), &AudioManager::endKick);
  if (UIManager* hud = UIManager::instance(engine())) hud->shakeCamera(LaunchShakeMeters, LaunchShakeSeconds);
  TweenSequence flight = engine().tweens().sequence();
  // The tween takes an end coordinate, not a distance, hence the current z is added.
  flight.append(engine().tweens().moveZ(object(), object().position().z + force, duration).setEase(Ease::OutSine));
  // Joined rather than appended, so the pelvis slides to local x and z of 0 during the flight,
  // keeping its height.
  if (Object* body = pelvis.get())
    flight.join(engine().tweens().moveLocal(*body, {0, body->localPosition().y, 0}, duration));
  flight.onComplete([self = ComponentHandle<FinalEnemy>(this)] {
    FinalEnemy* boss = self.get();
    if (!boss) return;
    if (Animator* a = boss->animator.get()) a->setEnabled(false);
    boss->startRoutine(boss->endLevel());
  });
}

Routine FinalEnemy::endLevel() {
  co_await seconds(RestSeconds);
  if (UIManager* hud = UIManager::instance(engine())) hud->showEndLevelPanel();
}

}  // namespace sr::game

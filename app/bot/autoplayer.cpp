#include "app/bot/autoplayer.h"

#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/attack_manager.h"
#include "game/core/game_manager.h"
#include "platform/runner/pointer_queue.h"

#include <algorithm>

namespace sr::app::bot {
namespace {

// A person's pace: how long after a panel shows the bot taps it, and how fast it taps.
constexpr double PanelReactionSeconds = 0.6;
constexpr double SignReactionSeconds = 0.12;
constexpr double FightTapSeconds = 0.1;
// How the steering answers, as seen: the side speed of a full steer, and how soon the bot
// wants to be on its line.
constexpr float FullSteerSideSpeed = 10;
constexpr float CatchUpSeconds = 0.15f;
constexpr int LookAheadSteps = 3;

}  // namespace

Autoplayer::Autoplayer(Engine& engine, PointerQueue& pointer)
    : engine_(engine), pointer_(pointer), hand_(engine, pointer) {}

bool Autoplayer::tapWhenReady(Button* button, double reactionSeconds) {
  const double now = engine_.clock().gameTime();
  if (waitingFor_ != button) {
    waitingFor_ = button;
    waitingSince_ = now;
  }
  if (now - waitingSince_ < reactionSeconds) {
    hand_.lift();
    return false;
  }
  if (!hand_.tap(*button)) return false;
  waitingSince_ = now;  // the next tap on the same button waits again
  return true;
}

bool Autoplayer::answerSign() {
  const game::AttackManager* attack = game::AttackManager::instance(engine_);
  if (!attack) return false;
  const Image* hint = attack->hintButtonHintImage.get();
  Button* match = nullptr;
  bool signsShown = false;
  for (int number = 1; number <= 3; ++number) {
    const OperationArgument argument = number;
    Button* button = engine_.ui().findVisibleButton("AttackButton", &argument);
    if (!button) continue;
    signsShown = true;
    const Image* picture = button->object().get<Image>();
    if (hint && picture && picture->sprite == hint->sprite) match = button;
  }
  if (!signsShown) return false;
  const double now = engine_.clock().gameTime();
  const std::string shown = hint ? hint->sprite : std::string();
  if (shown != hintSeen_) {
    hintSeen_ = shown;
    hintSince_ = now;
  }
  if (!match || now - hintSince_ < SignReactionSeconds || now - lastSign_ < SignReactionSeconds) {
    hand_.lift();
    return true;
  }
  if (hand_.tap(*match)) lastSign_ = now;
  return true;
}

void Autoplayer::steer(const Runner& runner) {
  if (runner.forwardSpeed < 0.5f) {  // not running: nothing to steer
    hand_.lift();
    return;
  }
  const float frame = pointer_.frameSeconds();
  const std::optional<float> planned = planner_.plan(view_, engine_.clock().gameTime(), frame, LookAheadSteps);
  const float target = planned ? *planned : runner.x;
  // The steering eases towards the axis by 5 x frame time each frame: ask for what brings
  // it to the wanted side speed in the coming frame.
  const float seen = runner.sideSpeed / FullSteerSideSpeed;
  const float wanted = std::clamp((target - runner.x) / CatchUpSeconds / FullSteerSideSpeed, -1.0f, 1.0f);
  const float ease = std::min(1.0f, 5 * frame);
  hand_.steer(std::clamp(seen + (wanted - seen) / ease, -1.0f, 1.0f));
}

void Autoplayer::beforeFrame() {
  const bool level = view_.look(engine_);
  UiSystem& ui = engine_.ui();
  if (Button* replay = ui.findVisibleButton("Replay")) {
    tapWhenReady(replay, PanelReactionSeconds);
    return;
  }
  if (Button* next = ui.findVisibleButton("NextLevel")) {
    tapWhenReady(next, PanelReactionSeconds);
    return;
  }
  if (Button* start = ui.findVisibleButton("OnStartGamePanelClicked")) {
    game::GameManager* manager = game::GameManager::instance(engine_);
    const game::AttackManager* attack = game::AttackManager::instance(engine_);
    Button* kick = ui.findVisibleButton("OnUpgradeKickButtonClicked");
    if (kick && manager && attack && kickTriedFor_.get() != manager &&
        manager->gemAmount() >= 2 * attack->kickUpgradeCost()) {
      if (tapWhenReady(kick, PanelReactionSeconds)) kickTriedFor_ = manager;
      return;
    }
    tapWhenReady(start, PanelReactionSeconds);
    return;
  }
  if (Button* tap = ui.findVisibleButton("OnTap")) {
    tapWhenReady(tap, FightTapSeconds);
    return;
  }
  waitingFor_ = nullptr;
  if (answerSign()) return;
  if (!level) {
    hand_.lift();
    return;
  }
  steer(view_.runner());
}

}  // namespace sr::app::bot

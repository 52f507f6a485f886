#pragma once
// Autoplayer (--bot): plays the game as a person would, through the same input. Before each
// frame it looks at the screen and the track (TrackView), decides (RoutePlanner for the
// line across the track, the rules below for the buttons) and acts (BotHand):
//
//   failed panel            taps Replay;
//   end-level panel         taps NextLevel once it shows;
//   start panel             buys a kick level when the bank holds twice its price, then taps
//                           the start panel;
//   tap panel (final fight) taps it ten times a second;
//   sign buttons            taps the sign the hint shows, a reaction time after it shows;
//   running                 steers along the planned line: to the door, the gems, the
//                           button of the wall's colour, around everything lethal.
//
// Each tap waits a reaction time after the last one, so the bot plays at a person's pace
// at any frame time. It never writes game state.

#include "app/bot/bot_hand.h"
#include "app/bot/route_planner.h"
#include "app/bot/track_view.h"

#include <string>

namespace sr {
class Button;
class Engine;
class PointerQueue;
namespace game {
class GameManager;
}
}  // namespace sr

namespace sr::app::bot {

class Autoplayer {
 public:
  Autoplayer(Engine& engine, PointerQueue& pointer);

  // Looks, decides and queues the input of the coming frame.
  void beforeFrame();

 private:
  // A tap on `button` once it has shown for `reactionSeconds` (and as long again after each
  // tap on it); true when one was queued.
  bool tapWhenReady(Button* button, double reactionSeconds);
  bool answerSign();
  void steer(const Runner& runner);

  Engine& engine_;
  PointerQueue& pointer_;
  BotHand hand_;
  TrackView view_;
  RoutePlanner planner_;
  // The button the bot waits to tap and since when (identity only, never read through).
  const Button* waitingFor_ = nullptr;
  double waitingSince_ = 0;
  // The level whose kick-upgrade button was tapped.
  ComponentHandle<game::GameManager> kickTriedFor_;
  std::string hintSeen_;  // the hint's sign at the last look, and since when it shows
  double hintSince_ = 0;
  double lastSign_ = -1e9;
};

}  // namespace sr::app::bot

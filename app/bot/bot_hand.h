#pragma once
// BotHand: how the autoplayer acts: through the runner's pointer queue, as a finger on the
// screen would. A steer holds the pointer down on a free part of the screen and moves it
// sideways by what the "Mouse X" axis should read in the coming frame; when the finger nears
// the screen's side it lifts and goes down again in the middle. A tap lands on a part of a
// visible button that nothing covers, as a press and a release within one frame; the
// engine's input stage and the UI's hit test then decide what it presses.
//
// Every call queues events for the coming frame; call at most one of steer, lift, tap per
// frame, before it.

#include "engine/math/vec.h"

#include <string>

namespace sr {
class Button;
class Engine;
class PointerQueue;
}  // namespace sr

namespace sr::app::bot {

class BotHand {
 public:
  BotHand(Engine& engine, PointerQueue& pointer) : engine_(engine), pointer_(pointer) {}

  // Moves the held pointer so that "Mouse X" reads `axis` (-1 .. 1) in the coming frame;
  // presses it first (reading 0 in that frame) when it is up.
  void steer(float axis);
  // Lifts the pointer if it is down.
  void lift();
  bool down() const { return down_; }
  // Taps `button` on a free point of it; false (nothing queued) when nothing of it is free
  // or the pointer must lift first.
  bool tap(const Button& button);

 private:
  double comingFrame() const;
  void put(bool down, Vec2 at);
  Vec2 gripPoint() const;

  Engine& engine_;
  PointerQueue& pointer_;
  bool down_ = false;
  Vec2 at_;
};

}  // namespace sr::app::bot

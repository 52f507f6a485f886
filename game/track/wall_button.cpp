#include "game/track/wall_button.h"

#include "engine/runtime/engine.h"
#include "engine/physics/collider.h"
#include "game/track/track_contact.h"

#include <string>

namespace sr::game {

void WallButton::onCreate() { parentWall = ComponentHandle<Wall>(object().getInParent<Wall>()); }

void WallButton::onTriggerEnter(Collider& other) {
  if (!isPlayerOrClone(other.object())) return;
  // A press that comes while the last one still sinks goes on from where that one is going:
  // tweens from the current height would overlap and lose depth (three runners in quick
  // succession must still sink it three units).
  const float from = sinking_.alive() ? sinkTarget_ : object().localPosition().y;
  sinking_.kill();
  sinkTarget_ = from - PressDepth;
  sinking_ = engine().tweens().moveLocalY(object(), sinkTarget_, PressSeconds).setEase(Ease::Linear);
  engine().log().trace(std::string("wall: button ") + Wall::colorName(buttonColor) + " pressed (" +
                       object().path() + ")");
  if (Wall* wall = parentWall.get()) wall->wallButtonPressed(buttonColor);
}

}  // namespace sr::game

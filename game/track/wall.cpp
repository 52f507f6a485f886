/*
 * Draws a wall's colour at creation, dresses the panel in that colour's material and symbol, and
 * opens the wall when a matching press arrives. onCreate also finds the collider and renderer that
 * the rest works through, so it has to run before a press can switch the collider off.
 * currentColor decides which press counts, and opened, which nothing here sets back to false,
 * turns away the presses after the first match.
 */
#include "game/track/wall.h"

#include "engine/runtime/engine.h"
#include "game/ui/audio_manager.h"

#include <string>

namespace sr::game {

void Wall::reflect(TypeBuilder<Wall>& t) {
  t.field("wallObject", &Wall::wallObject)
      .field("yellowMat", &Wall::yellowMat)
      .field("blueMat", &Wall::blueMat)
      .field("redMat", &Wall::redMat)
      .field("yellowSymbol", &Wall::yellowSymbol)
      .field("blueSymbol", &Wall::blueSymbol)
      .field("redSymbol", &Wall::redSymbol);
}

const char* Wall::colorName(WallColor color) {
  // A negative value wraps to a huge unsigned index, so the one comparison below catches both ends
  // of the range and gives "?".
  const auto index = static_cast<std::size_t>(color);
  const auto& names = EnumNames<WallColor>::names;
  return index < names.size() ? names[index] : "?";
}

int Wall::openedCount(const World& world) {
  int opened = 0;
  for (const Object* root : world.roots())
    if (root)
      for (const Wall* wall : root->getAllInChildren<Wall>(true)) opened += wall->opened;
  return opened;
}

void Wall::onCreate() {
  if (Object* panel = wallObject.get()) {
    _collider = ComponentHandle<BoxCollider>(panel->get<BoxCollider>());
    mesh = ComponentHandle<MeshRenderer>(panel->get<MeshRenderer>());
  }
  currentColor = static_cast<WallColor>(engine().random().range(0, ColorCount));
  // A colour with no material set leaves the renderer with the material it already has.
  if (MeshRenderer* renderer = mesh.get())
    if (const MaterialRef& material = materialOf(currentColor)) renderer->setSharedMaterial(material);
  // Hide every symbol first, so one object named for two colours still shows.
  for (int c = 0; c < ColorCount; ++c)
    if (Object* symbol = symbolOf(static_cast<WallColor>(c)).get()) symbol->setActive(false);
  if (Object* symbol = symbolOf(currentColor).get()) symbol->setActive(true);
  engine().log().trace(std::string("wall: colour ") + colorName(currentColor) + " (" + object().path() + ")");
}

void Wall::wallButtonPressed(WallColor color) {
  if (color != currentColor || opened) return;
  opened = true;
  // The collider goes off at once, not at the end of the 0.1 s sink, so a character right behind
  // the button is not killed by a panel still on its way down.
  if (BoxCollider* collider = _collider.get()) collider->setEnabled(false);
  if (Object* panel = wallObject.get())
    engine().tweens().moveLocalY(*panel, OpenedLocalY, OpenSeconds).setEase(Ease::Linear);
  if (AudioManager* audio = AudioManager::instance(engine())) audio->playSFX(audio->wallButton);
  engine().log().trace(std::string("wall: opened by ") + colorName(color) + " (" + object().path() + ")");
}

const MaterialRef& Wall::materialOf(WallColor color) const {
  switch (color) {
    case WallColor::Blue: return blueMat;
    case WallColor::Red: return redMat;
    default: return yellowMat;
  }
}

const ObjectHandle& Wall::symbolOf(WallColor color) const {
  switch (color) {
    case WallColor::Blue: return blueSymbol;
    case WallColor::Red: return redSymbol;
    default: return yellowSymbol;
  }
}

}  // namespace sr::game

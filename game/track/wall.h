#pragma once
// Wall: a colour wall across the track. When created it picks one of three colours at random
// (each wall of a level on its own, anew at every load) and shows it on its panel; floor
// buttons in front of it (WallButton, on objects below the wall) tell it their colour when
// something runs over them, and the button of its colour opens it: the panel's collider goes
// off and the panel sinks to local height -4.2 in 0.1 s, with the "wallButton" clip. Open
// stays open for the rest of the level; later presses do nothing.
//
// So that a player who cannot tell the colours apart can still match them, each colour also
// has a shape: the wall shows the symbol object of its colour (and hides the other two), and
// each button carries the same symbol in its template. The panel's materials add a pattern
// of their own (templates/track/colour_wall.json).
//
// The panel (wallObject) carries a box collider with a WallObstacle, which is what kills a
// character that runs into the closed wall; other lethal parts (posts) carry their own.
//   {"type": "Wall", "wallObject": "Panel", "yellowMat": "materials/track/wall_yellow.json",
//    "blueMat": ..., "redMat": ..., "yellowSymbol": "Panel/Triangle", ...}

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_field_codecs.h"

#include <array>
#include <cstdint>

namespace sr::game {

class Wall : public Component {
 public:
  static constexpr const char* TypeName = "Wall";
  static void reflect(TypeBuilder<Wall>& t);

  enum class WallColor : std::int32_t { Yellow = 0, Blue = 1, Red = 2 };
  static constexpr int ColorCount = 3;
  // The panel's local height once open, and how long it takes to sink there.
  static constexpr float OpenedLocalY = -4.2f;
  static constexpr float OpenSeconds = 0.1f;

  static const char* colorName(WallColor color);
  // How many walls of the running world have opened (a level's walls stay until it unloads).
  static int openedCount(const World& world);

  // ---- scene values
  ObjectHandle wallObject;  // the panel: drops when the wall opens; a box collider and a renderer
  MaterialRef yellowMat;
  MaterialRef blueMat;
  MaterialRef redMat;
  // The shape of each colour on the panel; the chosen one is shown, the others hidden. Optional.
  ObjectHandle yellowSymbol;
  ObjectHandle blueSymbol;
  ObjectHandle redSymbol;

  // ---- state
  WallColor currentColor = WallColor::Yellow;  // drawn at creation
  ComponentHandle<BoxCollider> _collider;      // the panel's, found at creation
  ComponentHandle<MeshRenderer> mesh;          // the panel's, found at creation
  bool opened = false;

  // Opens the wall when `color` is its colour and it is still closed; otherwise nothing.
  void wallButtonPressed(WallColor color);

  void onCreate() override;

 private:
  const MaterialRef& materialOf(WallColor color) const;
  const ObjectHandle& symbolOf(WallColor color) const;
};

using WallColor = Wall::WallColor;

}  // namespace sr::game

namespace sr {
template <>
struct EnumNames<game::Wall::WallColor> {
  static constexpr std::array<const char*, 3> names{"Yellow", "Blue", "Red"};
};
}  // namespace sr

#pragma once
// ScreenFlash: a full-screen image that flashes. flash(color, seconds) shows the image in
// `color` at once and fades its alpha to nothing over `seconds` of game time, then hides
// it again; a flash during another starts afresh. Between flashes the image stays hidden
// (its object is shown only while a flash runs), so it costs nothing to draw. The image's own
// colour in the scene is not used.
//   {"name": "Flash", "components": [
//     {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
//     {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "ScreenFlash"}]}
// The component must sit on an object that stays active (a parent of the image, or the image
// itself, which it then keeps active but draws transparent): `image` names the image.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/image.h"

namespace sr {

class ScreenFlash : public Component {
 public:
  static constexpr const char* TypeName = "ScreenFlash";
  static void reflect(TypeBuilder<ScreenFlash>& t) {
    t.field("image", &ScreenFlash::image).operation("Flash", &ScreenFlash::flashWhite);
  }

  ComponentHandle<Image> image;  // the full-screen image it colours; none: nothing flashes

  // Shows `color` over the screen, fading out over `seconds` (no length: ignored).
  void flash(Color color, float seconds);
  // The alpha the image is drawn with now; 0 when no flash runs.
  float alphaNow() const;
  bool flashing() const { return flashing_; }

  void onStart() override;
  void update() override;

 private:
  // For scene events: a white flash of `seconds`.
  void flashWhite(float seconds) { flash(Color::white(), seconds); }
  void apply();

  Color color_{};
  double startTime_ = 0;
  float seconds_ = 0;
  bool flashing_ = false;
};

}  // namespace sr

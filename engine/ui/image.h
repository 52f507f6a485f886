#pragma once
// Image: a sprite drawn over its object's UiRect, tinted by a colour. A Filled image shows
// only the part given by its fill amount (0 to 1, always kept in that range), the way the
// HUD's health bar, the hint button's timer and the force gauge show a fraction:
//   Horizontal  from the left edge (reversed: from the right)
//   Vertical    from the bottom edge (reversed: from the top)
//   Radial      a sector of fillAmount × 360 degrees, clockwise from twelve o'clock
//               (reversed: counter-clockwise); the renderer cuts the sector.
// Game components write colour, sprite and fill amount at any time in the frame; renderers
// read them when they draw.

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/screen_rect.h"

#include <array>
#include <string>

namespace sr {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array<const char*, 2> names{"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<const char*, 3> names{"Horizontal", "Vertical", "Radial"};
};

class Image : public Component {
 public:
  static constexpr const char* TypeName = "Image";
  static void reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillReversed", &Image::fillReversed)
        .field("fillAmount", &Image::fillAmount_);
  }

  std::string sprite;  // the sprite's name; empty draws a plain rectangle of the colour
  Color color = Color::white();
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillReversed = false;

  // The shown fraction, 0 to 1.
  float fillAmount() const { return fillAmount_; }
  // Keeps `amount` within 0..1 (below 0 gives 0, above 1 gives 1, NaN gives 0).
  void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

  // The part of `full` that is drawn: for a Filled image with a linear method the filled
  // strip, otherwise all of `full` (a radial fill is cut by the renderer).
  ScreenRect visibleRect(const ScreenRect& full) const;

  // A value read from a file is kept in range the same way.
  void onAfterFieldsRead() override { fillAmount_ = clampFill(fillAmount_); }

 private:
  static float clampFill(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }
  float fillAmount_ = 1;
};

}  // namespace sr

#pragma once
// Text: a label in screen space, drawn in its object's UiRect (the gem counter, the level
// label, the kick-upgrade labels). Game components set `text` at any time; renderers draw
// it with a line height of fontSizePixels canvas units (scaled with the canvas, see
// UiDrawItem::pixelScale), aligned in the rectangle.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/text_alignment.h"

#include <string>

namespace sr {

class Text : public Component {
 public:
  static constexpr const char* TypeName = "Text";
  static void reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSizePixels", &Text::fontSizePixels)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
  }

  std::string text;             // UTF-8
  float fontSizePixels = 48;    // line height in canvas units (reference pixels)
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace sr

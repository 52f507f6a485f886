#pragma once
// WorldText: a label on a 3D object (the multiplier on each score-tower block), drawn by
// the renderer in the object's plane at its world placement, facing along the object's
// forward axis, with a line height of fontSizeMeters (times the object's scale), aligned
// about the object's origin. Shown ones are listed in the UI frame (UiFrame::worldTexts), also
// placed on the screen through the main camera.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/ui/text_alignment.h"

#include <string>

namespace sr {

class WorldText : public Component {
 public:
  static constexpr const char* TypeName = "WorldText";
  static void reflect(TypeBuilder<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("fontSizeMeters", &WorldText::fontSizeMeters)
        .field("color", &WorldText::color)
        .field("alignment", &WorldText::alignment);
  }

  std::string text;             // UTF-8
  float fontSizeMeters = 0.5f;  // line height in world units
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::Center;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace sr

#pragma once
// ScoreTowerBlock: one block of the score tower. The first "FinalEnemy" collider to enter it
// since it was placed counts it (ScoreTowerGenerator::blockTouched); other tags, and later
// touches, change nothing. Its label (a WorldText among its children) reads its multiplier;
// the pulse grows it by a fifth along x over 0.3 s, holds 0.3 s and shrinks it back over
// 0.3 s. HighScoreUI marks it as the high score (yellow, wider, its highScoreText shown).

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/world_text.h"

namespace sr::game {

class ScoreTowerBlock : public Component {
 public:
  static constexpr const char* TypeName = "ScoreTowerBlock";
  static void reflect(TypeBuilder<ScoreTowerBlock>& t);

  static constexpr float scaleAnimDuration = 0.3f;
  static constexpr float PulseWidth = 1.2f;

  // ---- scene values
  ComponentHandle<WorldText> label;  // the multiplier written on the block
  ObjectHandle highScoreText;        // shown by HighScoreUI

  bool hitted = false;  // counted since it was last placed
  // The row index its label shows (set by the tower).
  int labelIndex = 0;

  // The block's own renderer's colour (an own copy of its material).
  void setColor(Color color);
  Color color() const;
  Routine twoWayAnimation(ObjectHandle target);
  void highScoreUI();

  void onCreate() override;
  void onTriggerEnter(Collider& other) override;

 private:
  ComponentHandle<MeshRenderer> mesh_;
};

}  // namespace sr::game

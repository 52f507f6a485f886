#include "game/finale/score_tower_block.h"

#include "engine/physics/collider.h"
#include "engine/runtime/engine.h"
#include "game/finale/score_tower_generator.h"

namespace sr::game {

void ScoreTowerBlock::reflect(TypeBuilder<ScoreTowerBlock>& t) {
  t.field("label", &ScoreTowerBlock::label)
      .field("highScoreText", &ScoreTowerBlock::highScoreText)
      .field("hitted", &ScoreTowerBlock::hitted)
      .operation("HighScoreUI", &ScoreTowerBlock::highScoreUI);
}

// The block's renderer is its own or its slab's: a block whose object keeps a scale of 1 draws
// its shape on a scaled child, so that its label is not sheared by that scale.
void ScoreTowerBlock::onCreate() { mesh_ = object().getInChildren<MeshRenderer>(true); }

void ScoreTowerBlock::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("FinalEnemy") || hitted) return;
  ScoreTowerGenerator* tower = ScoreTowerGenerator::instance(engine());
  if (!tower) return;
  hitted = true;
  tower->blockTouched(*this);
}

void ScoreTowerBlock::setColor(Color c) {
  if (MeshRenderer* renderer = mesh_.get())
    if (Material* material = renderer->ownMaterial()) material->color = c;
}

Color ScoreTowerBlock::color() const {
  const MeshRenderer* renderer = mesh_.get();
  if (!renderer || !renderer->material()) return Color::white();
  return renderer->material()->color;
}

Routine ScoreTowerBlock::twoWayAnimation(ObjectHandle target) {
  Object* t = target.get();
  if (!t) co_return;
  const Vec3 s = t->localScale();
  engine().tweens().scale(*t, {s.x * PulseWidth, s.y, s.z}, scaleAnimDuration);
  co_await seconds(scaleAnimDuration);
  if (Object* again = target.get()) engine().tweens().scale(*again, s, scaleAnimDuration);
}

void ScoreTowerBlock::highScoreUI() {
  const Vec3 s = object().localScale();
  object().setLocalScale({s.x * PulseWidth, s.y, s.z});
  setColor({1, 1, 0, 1});
  if (Object* text = highScoreText.get()) text->setActive(true);
}

}  // namespace sr::game

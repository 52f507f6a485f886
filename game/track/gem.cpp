#include "game/track/gem.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/track/track_contact.h"
#include "game/ui/audio_manager.h"
#include "game/ui/ui_manager.h"

#include <string>

namespace sr::game {

void Gem::onCreate() {
  _collider = ComponentHandle<SphereCollider>(get<SphereCollider>());
  // The gem's own renderer, or the first one of its model below it.
  MeshRenderer* renderer = get<MeshRenderer>();
  mesh = ComponentHandle<MeshRenderer>(renderer ? renderer : object().getInChildren<MeshRenderer>());
}

void Gem::onTriggerEnter(Collider& other) {
  if (!isPlayerOrClone(other.object())) return;
  // The character and a clone may enter in the same physics step: the contacts of one step
  // arrive together, so the switched-off collider alone would not keep the second out.
  if (collected_) return;
  collect();
}

void Gem::collect() {
  collected_ = true;
  if (SphereCollider* trigger = _collider.get()) trigger->setEnabled(false);
  if (MeshRenderer* renderer = mesh.get()) renderer->setEnabled(false);

  UIManager* hud = UIManager::instance(engine());
  if (hud) {
    if (Player* player = Player::instance(engine())) hud->createCollectGemVFX(player->object());
    const Vec3 seen = engine().render().worldToScreen(object().position());
    hud->incomeEffect({seen.x, seen.y}, hud->gemIcon, Worth);
  }
  if (GameManager* manager = GameManager::instance(engine())) {
    manager->setGemAmount(manager->gemAmount() + Worth);
    manager->currentLevelGainedGem += Worth;
    engine().log().trace("gem: taken (" + std::to_string(manager->currentLevelGainedGem) + " this level)");
  }
  if (AudioManager* audio = AudioManager::instance(engine())) audio->playSFX(audio->collectGem);
  engine().world().destroy(object(), RemoveDelaySeconds);
}

}  // namespace sr::game

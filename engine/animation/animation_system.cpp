#include "engine/animation/animation_system.h"

#include "engine/animation/animation_controller_reader.h"
#include "engine/animation/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/clock.h"

#include <algorithm>

namespace sr {

AnimationSystem::AnimationSystem(const AssetLoader& assets, const Clock& clock) : assets_(assets), clock_(clock) {}

AnimationSystem::~AnimationSystem() {
  // Animators normally leave before (the world goes first); any left must not call back.
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
}

const AnimationController* AnimationSystem::controller(const std::string& assetPath, std::string& error) {
  auto found = cache_.find(assetPath);
  if (found == cache_.end()) {
    CacheEntry entry;
    std::optional<std::string> text = assets_.readText(assetPath, &entry.error);
    if (text)
      entry.controller = readAnimationControllerText(std::move(*text), AssetLoader::displayName(assetPath), assetPath, entry.error);
    found = cache_.emplace(assetPath, std::move(entry)).first;
  }
  if (!found->second.controller) error = found->second.error;
  return found->second.controller.get();
}

std::size_t& AnimationSystem::ListPlace::of(Animator& animator) { return animator.systemIndex_; }

void AnimationSystem::add(Animator& animator) {
  if (animator.system_) return;
  animator.system_ = this;
  animators_.add(animator);
}

void AnimationSystem::remove(Animator& animator) {
  if (animator.system_ != this) return;
  animators_.remove(animator);
  animator.system_ = nullptr;
}

int AnimationSystem::animatorCount() const {
  return animators_.memberCount();
}

void AnimationSystem::step() {
  animators_.compact();
  const float seconds = clock_.deltaTime();
  // Animators made by an event during the stage are appended and wait for the next frame;
  // one freed during the stage (a scene replaced at once) leaves a null, skipped here.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->advance(seconds);
  animators_.compact();
}

}  // namespace sr

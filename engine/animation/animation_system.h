#pragma once
// AnimationSystem: the animation stage and the cache of state machine assets. The engine
// owns one (Engine::animation()); Animators register with it when they are created and
// leave when they are freed. Engine::runFrame calls step() after the tweens and before
// physics: every active, enabled Animator advances by the frame's game time, in the order
// they were created, delivering its clip events as it goes and then writing its pose.
//
// Controllers are read on first use and kept for the run, by asset path, together with any
// refusal, so fifty copies of one enemy read its file once and a bad file is reported once.

#include "engine/animation/animation_controller.h"

#include "engine/core/component_list.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sr {

class Animator;
class AssetLoader;
class Clock;

class AnimationSystem {
 public:
  AnimationSystem(const AssetLoader& assets, const Clock& clock);
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;
  ~AnimationSystem();

  // The controller read from `assetPath` ("animations/runner.json"), or nullptr with
  // `error` set to the located refusal. The system owns the result for the whole run.
  const AnimationController* controller(const std::string& assetPath, std::string& error);

  // ---- the animation stage (Engine::runFrame)
  void step();

  int animatorCount() const;
  int controllerCount() const { return static_cast<int>(cache_.size()); }

 private:
  friend class Animator;
  void add(Animator& animator);
  void remove(Animator& animator);

  struct CacheEntry {
    std::unique_ptr<AnimationController> controller;
    std::string error;
  };

  const AssetLoader& assets_;
  const Clock& clock_;
  std::unordered_map<std::string, CacheEntry> cache_;
  struct ListPlace {
    static std::size_t& of(Animator& animator);
  };
  ComponentList<Animator, ListPlace> animators_;  // in creation order; holes where one left mid-stage
};

}  // namespace sr

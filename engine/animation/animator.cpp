/*
 * Runs a state machine on its object. Loading a controller resets the playback and drops the pose
 * binding; advance then steps the playback and writes the resulting pose, while clip events come
 * back during the step through EventHost. Parameter calls and state queries go through
 * ensureLoaded, so any of them may be the call that loads the controller. A failed load leaves the
 * former contents in playback_, so it must not be read unless ensureLoaded returned true. An event
 * may replace the controller in the middle of a step; loadCount_ is how EventHost and advance
 * notice.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/runtime/engine.h"

#include <cmath>

namespace sr {

namespace {
// currentState returns a reference, so the idle case needs a string that outlives the call.
const std::string noState;
}

// Delivers the playback's events to the animator's object and reads its speed, which an
// event may change.
class Animator::EventHost final : public PlaybackHost {
 public:
  explicit EventHost(Animator& animator) : animator_(animator), loadCount_(animator.loadCount_) {}
  float playbackSpeed() const override { return animator_.speed_; }
  bool deliver(const ClipEvent& event) override {
    sendOperation(animator_.object(), event.operation, event.argument, animator_.engine().log());
    // Comparing counts rather than paths also catches a switch from A to B and back to A within
    // one event.
    return animator_.isActiveAndEnabled() && animator_.loadCount_ == loadCount_;
  }
  void transitionsLooped() override {
    const std::string& path = animator_.controller_.path;
    animator_.engine().log().infoOnce(
        "Animator loop|" + path,
        "object \"" + animator_.object().path() + "\": Animator: " + AssetLoader::displayName(path) + ": more than " +
            std::to_string(StateMachinePlayback::MaxTransitionsPerStep) +
            " transitions in one frame; do the conditions of two transitions hold at once?");
  }

 private:
  Animator& animator_;
  std::uint32_t loadCount_;
};

Animator::~Animator() {
  if (system_) system_->remove(*this);
}

void Animator::onCreate() {
  engine().animation().add(*this);
  ensureLoaded();  // a bad file is reported when the scene starts, not at first use
}

// A path is tried once: a repeat call with the same path returns the stored result, failure
// included, until the path changes. For the same reason, setController with the current path does
// not restart the playback.
bool Animator::ensureLoaded() {
  if (loadAttempted_ && loadedPath_ == controller_.path) return !failed_;
  loadAttempted_ = true;
  loadedPath_ = controller_.path;
  ++loadCount_;
  // The targets are indexed by the old controller's channels; clearing them makes the next advance
  // bind again.
  pose_.clear();
  std::string error;
  const AnimationController* controller = nullptr;
  if (controller_.path.empty()) error = "no \"controller\" set (the path of a state machine asset, such as \"animations/runner.json\")";
  else controller = engine().animation().controller(controller_.path, error);
  failed_ = controller == nullptr;
  if (failed_) {
    // Keyed by the fault, not the object: fifty copies of one template report it once.
    std::string key = "Animator|" + error + (controller_.path.empty() ? "|" + object().path() : "");
    engine().log().infoOnce(key, "object \"" + object().path() + "\": Animator: " + error + "; the animator stays idle");
    return false;
  }
  playback_.reset(*controller);
  // advance takes no step in this frame but can still write the default pose, because poseDirty_
  // is set.
  loadedFrame_ = engine().clock().frameCount();
  poseDirty_ = true;
  return true;
}

void Animator::setController(std::string assetPath) {
  controller_.path = std::move(assetPath);
  ensureLoaded();
}

bool Animator::ready() const { return ensureLoaded(); }

int Animator::parameterIndex(std::string_view name, ParameterKind kind) const {
  if (!ensureLoaded()) return -1;
  const AnimationController& c = *playback_.controller();
  int index = c.findParameter(name);
  const char* wanted = kind == ParameterKind::Bool ? "bool" : "trigger";
  if (index >= 0 && c.parameters[static_cast<std::size_t>(index)].kind == kind) return index;
  std::string why = index < 0 ? std::string("has no parameter \"") + std::string(name) + "\""
                              : "\"" + std::string(name) + "\" is not a " + wanted;
  engine().log().infoOnce("Animator param|" + controller_.path + "|" + std::string(name) + "|" + wanted,
                          "object \"" + object().path() + "\": Animator: " + AssetLoader::displayName(controller_.path) +
                              " " + why + " (asked for a " + wanted + ")");
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameterIndex(name, ParameterKind::Bool); i >= 0) playback_.setValue(i, value);
}

bool Animator::getBool(std::string_view name) const {
  int i = parameterIndex(name, ParameterKind::Bool);
  return i >= 0 && playback_.value(i);
}

void Animator::setTrigger(std::string_view name) {
  if (int i = parameterIndex(name, ParameterKind::Trigger); i >= 0) playback_.setValue(i, true);
}

void Animator::resetTrigger(std::string_view name) {
  if (int i = parameterIndex(name, ParameterKind::Trigger); i >= 0) playback_.setValue(i, false);
}

bool Animator::isTriggerSet(std::string_view name) const {
  int i = parameterIndex(name, ParameterKind::Trigger);
  return i >= 0 && playback_.value(i);
}

// NaN, infinity and negative values all become 0, which freezes the playback.
void Animator::setSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0 ? speed : 0.0f; }

const std::string& Animator::currentState() const {
  if (!ensureLoaded()) return noState;
  return playback_.controller()->states[static_cast<std::size_t>(playback_.state())].name;
}

// Without ready(), an idle animator would match an empty name.
bool Animator::isInState(std::string_view name) const { return ready() && currentState() == name; }

double Animator::stateSeconds() const { return ready() ? playback_.stateSeconds() : 0.0; }

// Missing paths do not keep the binding from counting as done, so an object added there later is
// not picked up until a controller load clears it.
void Animator::bindPose() {
  std::vector<std::string> missing = pose_.bind(*playback_.controller(), object());
  for (const std::string& path : missing)
    engine().log().infoOnce("Animator track|" + controller_.path + "|" + path,
                            "object \"" + object().path() + "\": Animator: " + AssetLoader::displayName(controller_.path) +
                                ": no object \"" + path + "\" below the animated object; its tracks are skipped");
}

void Animator::advance(float gameSeconds) {
  if (!isActiveAndEnabled() || !ensureLoaded()) return;
  if (!pose_.bound()) bindPose();
  // Read and cleared before the step, since an event that loads another controller sets it again
  // for the next frame.
  bool changed = poseDirty_;
  poseDirty_ = false;
  if (engine().clock().frameCount() != loadedFrame_) {
    const std::uint32_t loadCount = loadCount_;
    EventHost host(*this);
    // step stands first in the || so that it runs even when changed is already true; otherwise no
    // time would pass in that frame.
    changed = playback_.step(gameSeconds, host) || changed;
    // An event replaced the controller: the new one starts from its default pose next frame.
    if (loadCount != loadCount_ || failed_) return;
  }
  if (changed) pose_.apply(playback_);
}

}  // namespace sr

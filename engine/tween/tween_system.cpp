/*
 * Creates tweens and sequences in reusable slots and advances them by game time. order_ lists the
 * slots that step() visits itself, stand-alone tweens and sequences; add() takes a tween off that
 * list and hands it to its sequence, which steps it from then on. Killing only sets a flag, and
 * the next step() releases the slot. Callbacks are collected in dueCallbacks_ while entries are
 * stepped and run after the lists are settled, so they can freely make or kill tweens.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/log/log.h"

#include <algorithm>

namespace sr {

namespace {

// Game time is a double summed from float frame times; a tween due at exactly T + s must
// not slip a frame because the sum landed a hair below.
constexpr double TimeEpsilonSeconds = 1e-6;

Vec3 readProperty(const Object& o, TweenProperty property) {
  switch (property) {
    case TweenProperty::Position: return o.position();
    case TweenProperty::LocalPosition: return o.localPosition();
    case TweenProperty::LocalScale: return o.localScale();
    case TweenProperty::Sequence: break;
  }
  return {};
}

void writeProperty(Object& o, TweenProperty property, Vec3 value) {
  switch (property) {
    case TweenProperty::Position: o.setPosition(value); return;
    case TweenProperty::LocalPosition: o.setLocalPosition(value); return;
    case TweenProperty::LocalScale: o.setLocalScale(value); return;
    case TweenProperty::Sequence: return;
  }
}

// Any axis other than 0 and 1 gives z, so the whole-vector value -1 must be handled before calling
// this.
float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

// ---- making tweens

Tween TweenSystem::make(Object& target, TweenProperty property, int axis, Vec3 to, float seconds) {
  // The slot is allocated before the reference is taken, because allocating can grow slots_.
  // `from` stays unset here; stepTween reads it when the tween starts. A negative duration becomes
  // 0, which ends the tween on its first active step.
  std::uint32_t slot = allocate();
  TweenEntry& e = slots_[slot];
  e.property = property;
  e.axis = static_cast<signed char>(axis);
  e.target = target.handle();
  e.to = to;
  e.durationSeconds = std::max(0.0f, seconds);
  e.startTime = clock_.gameTime();
  order_.push_back(slot);
  return Tween(this, slot, e.generation);
}

Tween TweenSystem::move(Object& target, Vec3 to, float seconds) {
  return make(target, TweenProperty::Position, -1, to, seconds);
}
Tween TweenSystem::moveX(Object& target, float x, float seconds) {
  // The zeros are placeholders: with an axis set, only that component of `to` is used. An object
  // at (1, 2, 3) moved to x = 5 ends at (5, 2, 3).
  return make(target, TweenProperty::Position, 0, {x, 0, 0}, seconds);
}
Tween TweenSystem::moveY(Object& target, float y, float seconds) {
  return make(target, TweenProperty::Position, 1, {0, y, 0}, seconds);
}
Tween TweenSystem::moveZ(Object& target, float z, float seconds) {
  return make(target, TweenProperty::Position, 2, {0, 0, z}, seconds);
}
Tween TweenSystem::moveLocal(Object& target, Vec3 to, float seconds) {
  return make(target, TweenProperty::LocalPosition, -1, to, seconds);
}
Tween TweenSystem::moveLocalX(Object& target, float x, float seconds) {
  return make(target, TweenProperty::LocalPosition, 0, {x, 0, 0}, seconds);
}
Tween TweenSystem::moveLocalY(Object& target, float y, float seconds) {
  return make(target, TweenProperty::LocalPosition, 1, {0, y, 0}, seconds);
}
Tween TweenSystem::moveLocalZ(Object& target, float z, float seconds) {
  return make(target, TweenProperty::LocalPosition, 2, {0, 0, z}, seconds);
}
Tween TweenSystem::scale(Object& target, Vec3 to, float seconds) {
  return make(target, TweenProperty::LocalScale, -1, to, seconds);
}
Tween TweenSystem::scale(Object& target, float uniform, float seconds) {
  return make(target, TweenProperty::LocalScale, -1, {uniform, uniform, uniform}, seconds);
}

TweenSequence TweenSystem::sequence() {
  std::uint32_t slot = allocate();
  TweenEntry& e = slots_[slot];
  // A sequence has no target or duration of its own; its length comes from its children and pauses
  // through timelineEnd.
  e.property = TweenProperty::Sequence;
  e.startTime = clock_.gameTime();
  order_.push_back(slot);
  return TweenSequence(this, slot, e.generation);
}

// ---- slots

std::uint32_t TweenSystem::allocate() {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    // A reused slot keeps the generation that release() raised, so handles to its former tween no
    // longer match.
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].inUse = true;
  return slot;
}

void TweenSystem::release(std::uint32_t slot) {
  TweenEntry& e = slots_[slot];
  // Children go back to the free list with their sequence. The recursion is one level deep, since
  // add() refuses sequences as children. The caller must drop `slot` from order_ itself.
  for (std::uint32_t child : e.children) release(child);
  // Reset field by field rather than assigning a fresh entry, so the children vector keeps
  // its capacity for the next sequence made in this slot.
  e.children.clear();
  // After 0xffffffff the count wraps to 0 and is moved on to 1, so a default-made handle, whose
  // generation is 0, cannot match a slot.
  if (++e.generation == 0) e.generation = 1;
  e.inUse = e.killed = e.started = e.finished = false;
  e.property = TweenProperty::Position;
  e.ease = DefaultEase;
  e.axis = -1;
  e.sequence = NoSequence;
  e.target.reset();
  e.link.reset();
  e.durationSeconds = e.delaySeconds = e.offsetSeconds = 0;
  e.pausedEndSeconds = e.lastStartSeconds = 0;
  // Clearing the callback also frees whatever it captured, instead of holding it until the slot is
  // used again.
  e.onComplete = nullptr;
  freeSlots_.push_back(slot);
}

TweenEntry* TweenSystem::resolve(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= slots_.size()) return nullptr;
  TweenEntry& e = slots_[slot];
  // A killed entry is hidden at once although its slot is still in use until released. A finished
  // child is still returned.
  return e.inUse && e.generation == generation && !e.killed ? &e : nullptr;
}

const TweenEntry* TweenSystem::resolve(std::uint32_t slot, std::uint32_t generation) const {
  return const_cast<TweenSystem*>(this)->resolve(slot, generation);
}

// ---- sequences

float TweenSystem::timelineEnd(const TweenEntry& sequence) const {
  float end = sequence.pausedEndSeconds;
  // Killed and finished children count in full, so killing a part does not shorten the timeline.
  for (std::uint32_t child : sequence.children) {
    const TweenEntry& c = slots_[child];
    end = std::max(end, c.offsetSeconds + c.delaySeconds + c.durationSeconds);
  }
  return end;
}

void TweenSystem::add(TweenSequence& sequence, Tween tween, bool withPrevious) {
  TweenEntry* s = resolve(sequence.slot_, sequence.generation_);
  if (!s || !s->isSequence()) return;
  const char* verb = withPrevious ? "join" : "append";
  // Slot numbers mean something only within one system, so a handle from another one is treated as
  // not found.
  TweenEntry* t = tween.system_ == this ? resolve(tween.slot_, tween.generation_) : nullptr;
  auto refuse = [&](const char* why) { log_.info(std::string("tweens: sequence ") + verb + ": " + why); };
  if (!t) return refuse("the tween has already ended or was never made");
  if (t->isSequence()) return refuse("a sequence cannot hold another sequence");
  if (t->sequence != NoSequence) return refuse("the tween is already part of a sequence");
  if (t->started) return refuse("the tween has already started; add only new tweens");

  // The search runs from the back, where newly made tweens are. `std::next(it).base()` is the
  // forward iterator to the same element: in {4, 7, 9} with 7 found, `it.base()` would point at 9.
  // Left in order_, the tween would be stepped twice, once by step() and once by its sequence.
  auto it = std::find(order_.rbegin(), order_.rend(), tween.slot_);
  if (it != order_.rend()) order_.erase(std::next(it).base());
  // Computed before the tween joins `children`, so its own length does not count. Append A (0.2
  // s), append B (0.3 s), join C (0.5 s): A starts at 0, B and C at 0.2, and the next append at
  // 0.7.
  float offset = withPrevious ? s->lastStartSeconds : timelineEnd(*s);
  t->offsetSeconds = offset;
  t->sequence = sequence.slot_;
  s->lastStartSeconds = offset;
  s->children.push_back(tween.slot_);
}

// ---- control

int TweenSystem::killAll(const Object& target) {
  const ObjectHandle handle = target.handle();
  int killed = 0;
  for (std::uint32_t slot : order_) {
    TweenEntry& e = slots_[slot];
    if (e.killed) continue;
    if (!e.isSequence()) {
      if (e.target == handle) {
        e.killed = true;
        ++killed;
      }
      continue;
    }
    // Only the matching children stop. The sequence itself is not marked, and even with all its
    // children killed it runs to the end of its timeline and then calls its own callback.
    for (std::uint32_t child : e.children) {
      TweenEntry& c = slots_[child];
      if (!c.killed && !c.finished && c.target == handle) {
        c.killed = true;
        ++killed;
      }
    }
  }
  return killed;
}

void TweenSystem::killAll() {
  // Children need no mark: step() releases a killed sequence together with them, without stepping
  // them.
  for (std::uint32_t slot : order_) slots_[slot].killed = true;
}

int TweenSystem::runningCount() const {
  int running = 0;
  // A sequence counts as one, however many children it holds.
  for (std::uint32_t slot : order_) running += slots_[slot].killed ? 0 : 1;
  return running;
}

// ---- the stage

TweenSystem::StepResult TweenSystem::stepTween(TweenEntry& e, double localSeconds) {
  Object* o = e.target.get();
  if (!o) return StepResult::Gone;
  // `localSeconds` counts from the tween's start time, or from its offset within a sequence.
  // Progress is measured from the exact moment the delay ends, so a frame that arrives late does
  // not lengthen the tween.
  const double active = localSeconds - e.delaySeconds;
  if (active + TimeEpsilonSeconds < 0) return StepResult::Running;
  if (!e.started) {
    e.from = readProperty(*o, e.property);
    e.started = true;
  }
  // A duration of 0 is done as soon as this line is reached, so the division below cannot be by
  // zero. When done, the target value is written directly, free of rounding from the
  // interpolation.
  const bool done = active + TimeEpsilonSeconds >= e.durationSeconds;
  const float k = done ? 1.0f : easeValue(e.ease, static_cast<float>(active / e.durationSeconds));
  if (e.axis < 0) {
    writeProperty(*o, e.property, done ? e.to : e.from + (e.to - e.from) * k);
  } else {
    // The current value is read anew each step and only one component replaced, so two tweens can
    // move x and y of one object together. From 2 to 6 with k = 0.75, the component becomes 5.
    Vec3 from = e.from, to = e.to, value = readProperty(*o, e.property);
    float a = axisOf(from, e.axis), b = axisOf(to, e.axis);
    axisOf(value, e.axis) = done ? b : a + (b - a) * k;
    writeProperty(*o, e.property, value);
  }
  return done ? StepResult::Finished : StepResult::Running;
}

TweenSystem::StepResult TweenSystem::stepSequence(TweenEntry& s, double localSeconds) {
  // A part whose object is gone ends the whole sequence before anything else is touched:
  // the rest of the timeline was written for that object.
  for (std::uint32_t child : s.children) {
    const TweenEntry& c = slots_[child];
    if (c.killed || c.finished) continue;
    // This check runs even during the start delay. `link.world()` tells a link that was set from
    // one that never was; finished children are skipped, so their objects may go away without
    // ending the sequence.
    if (!c.target.alive() || (c.link.world() && !c.link.alive())) return StepResult::Gone;
  }
  const double t = localSeconds - s.delaySeconds;
  if (t + TimeEpsilonSeconds < 0) return StepResult::Running;
  bool running = false;
  // Children run in the order added, so in one long frame a later part on the same
  // property reads its start value from where the earlier part ended.
  for (std::uint32_t child : s.children) {
    TweenEntry& c = slots_[child];
    if (c.killed || c.finished) continue;
    // Before its offset a child gets a negative time and stays Running: at t = 0.1 with offset 0.2
    // it gets -0.1 and is not touched.
    if (stepTween(c, t - c.offsetSeconds) == StepResult::Finished) {
      c.finished = true;
      if (c.onComplete) dueCallbacks_.push_back(std::move(c.onComplete));
      // A moved-from std::function has an unspecified value, so it is emptied explicitly.
      c.onComplete = nullptr;
    } else {
      running = true;
    }
  }
  // Having no running child is not enough, as the timeline may end in a pause: a 0.2 s tween
  // followed by a 0.1 s interval finishes the sequence at 0.3 s.
  return !running && t + TimeEpsilonSeconds >= timelineEnd(s) ? StepResult::Finished : StepResult::Running;
}

void TweenSystem::step() {
  const double now = clock_.gameTime();
  // Nothing in this loop makes or adds tweens (callbacks run after it), so order_ and
  // slots_ keep their size and are compacted in place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t slot = order_[i];
    TweenEntry& e = slots_[slot];
    StepResult result;
    // A killed entry or one whose link is gone is released without being stepped, so its object
    // keeps its last value and its callback is dropped.
    if (e.killed || (e.link.world() && !e.link.alive())) result = StepResult::Gone;
    else if (e.isSequence()) result = stepSequence(e, now - e.startTime);
    else result = stepTween(e, now - e.startTime);

    if (result == StepResult::Running) {
      order_[kept++] = slot;
      continue;
    }
    // A sequence's callback is queued behind those its children queued in stepSequence, which
    // keeps the parts' callbacks ahead of it.
    if (result == StepResult::Finished && e.onComplete) dueCallbacks_.push_back(std::move(e.onComplete));
    // Released before the callbacks run: inside its own callback a tween already reads as not
    // alive, and its slot may be taken by a tween made there.
    release(slot);
  }
  // Survivors were moved to the front in their old order. The cut must come before the callbacks,
  // or it would also remove tweens they append.
  order_.resize(kept);

  // Callbacks may make, kill or add tweens; those take effect from the next stage.
  for (std::size_t i = 0; i < dueCallbacks_.size(); ++i) {
    // Moved into a local so that the callback and its captures are destroyed at the end of each
    // pass, before the next one runs.
    std::function<void()> callback = std::move(dueCallbacks_[i]);
    callback();
  }
  dueCallbacks_.clear();
}

}  // namespace sr

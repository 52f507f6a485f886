/*
 * Parses the JSON text of an animation controller with a cursor and fills an AnimationController
 * as it goes. Each read method consumes one object, array or value, and a false from it travels up
 * through its callers and ends the whole read without a reason. Channels, curves and keys are
 * appended to arrays that all clips share, while the default state and the transitions are kept by
 * name until the root object has been read. Only then are the names turned into indices and the
 * per-state transition lists built.
 */
#include "engine/animation/animation_controller_direct_reader.h"

#include "engine/assets/json_cursor.h"
#include "engine/core/field_codec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace sr {

namespace {

using nlohmann::json;

// A number that a float holds: narrowing a larger one (1e300) is undefined.
bool isFloat(const json& j) { return j.is_number() && fitsFloat(j); }

// Members may come in any order, so whatever depends on another member (a key time on the
// clip's length, a transition on the states and parameters) is checked once both are read.
// Each member may come once: a second one is a duplicate key, which the document refuses.
class DirectReader {
 public:
  DirectReader(std::string_view text, AnimationController& out) : c_(text), out_(out) {}

  bool read();

 private:
  // Kept by name because the transitions may come before the parameters in the file. hasEquals
  // records whether a value was written at all, which is judged once the parameter's kind is
  // known.
  struct PendingCondition {
    std::string parameter;
    bool hasEquals = false;
    bool equals = false;
  };
  // hasFrom and hasExitTime tell a member that was given from one left at its default: an exitTime
  // of 0 is a valid value, and so cannot stand for "none".
  struct PendingTransition {
    bool anyState = false;
    bool hasFrom = false;
    std::string from;
    std::string to;
    std::vector<PendingCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    float fadeSeconds = 0;
    bool keepPhase = false;
  };

  // Marks member `bit` of `seen` as read; false when it was read before.
  static bool once(unsigned& seen, unsigned bit) {
    // With seen at 1, bit 4 makes it 5 and returns true; a second call with bit 4 finds it set and
    // returns false.
    if (seen & bit) return false;
    seen |= bit;
    return true;
  }
  bool readText(std::string& out);
  bool readName(std::string& out);
  bool readSeconds(float& out, bool zeroAllowed);

  bool readParameters();
  bool readParameter();
  bool readStates();
  bool readState();
  bool readClip(AnimationClip& clip);
  bool readEvents(AnimationClip& clip, float& latest);
  bool readEvent(AnimationClip& clip, float& latest);
  bool readTracks(float& latest);
  bool readTrack(float& latest);
  bool readKeys(std::vector<PoseKey>& keys, float& latest);
  bool readTransitions();
  bool readTransition();
  bool readConditions(PendingTransition& transition);
  bool resolveTransitions();

  JsonCursor c_;
  AnimationController& out_;
  std::string defaultState_;
  std::vector<PendingTransition> transitions_;
  std::vector<PoseKey> trackKeys_[3];  // one track's keys by property, reused from track to track
  // Scratch for each number read, so a value must be taken out before the next one is read.
  json number_;
};

bool DirectReader::readText(std::string& out) {
  std::string_view text;
  if (!c_.readString(text)) return false;
  out.assign(text);
  return true;
}

bool DirectReader::readName(std::string& out) { return readText(out) && !out.empty(); }

bool DirectReader::readSeconds(float& out, bool zeroAllowed) {
  if (!c_.readNumber(number_) || !isFloat(number_)) return false;
  const double v = number_.get<double>();
  // A negative time is refused everywhere. Zero is allowed for an event time or a fade, but not
  // for a clip's length.
  if (v < 0 || (!zeroAllowed && v == 0)) return false;
  out = static_cast<float>(v);
  return true;
}

bool DirectReader::read() {
  if (!c_.enterObject()) return false;
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "parameters") {
      if (!once(seen, 1) || !readParameters()) return false;
    } else if (key == "defaultState") {
      if (!once(seen, 2) || !readText(defaultState_)) return false;
    } else if (key == "states") {
      if (!once(seen, 4) || !readStates()) return false;
    } else if (key == "transitions") {
      if (!once(seen, 8) || !readTransitions()) return false;
    } else {
      return false;
    }
  }
  // nextKey returns false both at the end of the object and on an error, so failed() has to tell
  // them apart here and after the other loops. Only defaultState (2) and states (4) are required;
  // parameters and transitions may be left out.
  if (c_.failed() || !c_.atEnd() || !(seen & 2) || !(seen & 4)) return false;
  // The order matters: the default state and the transitions need the complete list of states, and
  // indexTransitions needs the resolved transitions.
  out_.defaultState = out_.findState(defaultState_);
  if (out_.defaultState < 0 || !resolveTransitions()) return false;
  out_.indexTransitions();
  return true;
}

bool DirectReader::readParameters() {
  if (!c_.enterArray()) return false;
  while (c_.nextElement())
    if (!readParameter()) return false;
  return !c_.failed();
}

bool DirectReader::readParameter() {
  if (!c_.enterObject()) return false;
  AnimationParameter parameter;
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "name") {
      if (!once(seen, 1) || !readName(parameter.name)) return false;
    } else if (key == "type") {
      std::string_view type;
      if (!once(seen, 2) || !c_.readString(type)) return false;
      if (type == "bool") parameter.kind = ParameterKind::Bool;
      else if (type == "trigger") parameter.kind = ParameterKind::Trigger;
      else return false;
    } else if (key == "default") {
      if (!once(seen, 4) || !c_.readBool(parameter.defaultValue)) return false;
    } else {
      return false;
    }
  }
  // Name and type are required, the default is not. The trigger check has to wait until the object
  // is read, because the default may come before the type.
  if (c_.failed() || (seen & 3) != 3) return false;
  if (parameter.kind == ParameterKind::Trigger && (seen & 4)) return false;  // a trigger starts unset
  // Conditions refer to parameters by name and findParameter returns the first match, so a second
  // parameter of the same name could never be reached.
  if (out_.findParameter(parameter.name) >= 0) return false;
  out_.parameters.push_back(std::move(parameter));
  return true;
}

bool DirectReader::readStates() {
  if (!c_.enterArray()) return false;
  while (c_.nextElement())
    if (!readState()) return false;
  return !c_.failed() && !out_.states.empty();
}

bool DirectReader::readState() {
  if (!c_.enterObject()) return false;
  AnimationState state;
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "name") {
      if (!once(seen, 1) || !readName(state.name)) return false;
    } else if (key == "clip") {
      if (!once(seen, 2) || !readClip(state.clip)) return false;
    } else {
      return false;
    }
  }
  if (c_.failed() || seen != 3 || out_.findState(state.name) >= 0) return false;
  out_.states.push_back(std::move(state));
  return true;
}

bool DirectReader::readClip(AnimationClip& clip) {
  if (!c_.enterObject()) return false;
  // Clips are read one after another, so the curves added from here to the end of this clip form
  // one unbroken range. If 6 curves exist and this clip adds 4, firstCurve is 6 and curveCount 4.
  clip.firstCurve = static_cast<std::uint32_t>(out_.curves.size());
  float latest = 0;  // the latest event or key time, for the clip's length once it is known
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "lengthSeconds") {
      if (!once(seen, 1) || !readSeconds(clip.lengthSeconds, false)) return false;
    } else if (key == "loop") {
      if (!once(seen, 2) || !c_.readBool(clip.loop)) return false;
    } else if (key == "events") {
      if (!once(seen, 4) || !readEvents(clip, latest)) return false;
    } else if (key == "tracks") {
      if (!once(seen, 8) || !readTracks(latest)) return false;
    } else {
      return false;
    }
  }
  // An event or key exactly at the clip's end is accepted, one past it is not: with a length of 1,
  // a key at 1.2 refuses the file.
  if (c_.failed() || !(seen & 1) || latest > clip.lengthSeconds) return false;
  clip.curveCount = static_cast<std::uint32_t>(out_.curves.size()) - clip.firstCurve;
  return true;
}

bool DirectReader::readEvents(AnimationClip& clip, float& latest) {
  if (!c_.enterArray()) return false;
  while (c_.nextElement())
    if (!readEvent(clip, latest)) return false;
  if (c_.failed()) return false;
  // Events may be listed in any order, unlike pose keys, which must already be in order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.timeSeconds < b.timeSeconds; });
  return true;
}

bool DirectReader::readEvent(AnimationClip& clip, float& latest) {
  if (!c_.enterObject()) return false;
  ClipEvent event;
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "timeSeconds") {
      if (!once(seen, 1) || !readSeconds(event.timeSeconds, true)) return false;
    } else if (key == "operation") {
      if (!once(seen, 2) || !readName(event.operation)) return false;
    } else if (key == "argument") {
      if (!once(seen, 4)) return false;
      // The JSON kind picks the argument's type: true gives a bool, 3 an int and 3.5 a float. An
      // integer outside the range of int, such as 3000000000, is refused rather than turned into a
      // float.
      switch (c_.peek()) {
        case JsonCursor::Kind::Word: {
          bool value = false;
          if (!c_.readBool(value)) return false;
          event.argument = value;
          break;
        }
        case JsonCursor::Kind::String: {
          std::string value;
          if (!readText(value)) return false;
          event.argument = std::move(value);
          break;
        }
        case JsonCursor::Kind::Number:
          if (!c_.readNumber(number_)) return false;
          // As the document's reader takes them, unsigned integers through int64 included.
          if (number_.is_number_integer() && number_.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
              number_.get<std::int64_t>() <= std::numeric_limits<int>::max())
            event.argument = static_cast<int>(number_.get<std::int64_t>());
          else if (number_.is_number_float() && isFloat(number_))
            event.argument = number_.get<float>();
          else
            return false;
          break;
        default:
          return false;
      }
    } else {
      return false;
    }
  }
  // Time and operation are required; without an argument member the event keeps its default
  // argument.
  if (c_.failed() || (seen & 3) != 3) return false;
  latest = std::max(latest, event.timeSeconds);
  clip.events.push_back(std::move(event));
  return true;
}

bool DirectReader::readTracks(float& latest) {
  if (!c_.enterArray()) return false;
  while (c_.nextElement())
    if (!readTrack(latest)) return false;
  return !c_.failed();
}

bool DirectReader::readTrack(float& latest) {
  if (!c_.enterObject()) return false;
  static constexpr const char* propertyKeys[] = {"position", "rotation", "scale"};
  static constexpr PoseProperty properties[] = {PoseProperty::Position, PoseProperty::Rotation, PoseProperty::Scale};
  std::string path;
  // Position, rotation and scale take bits 1, 2 and 4 through 1u << p, so the path has bit 8.
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "path") {
      if (!once(seen, 8) || !readText(path)) return false;
      continue;
    }
    int p = 0;
    while (p < 3 && key != propertyKeys[p]) ++p;
    // The test for p == 3 must come first: it refuses an unknown key before p is used as an index
    // into trackKeys_, which has three entries.
    if (p == 3 || !once(seen, 1u << p) || !readKeys(trackKeys_[p], latest)) return false;
  }
  // A track needs its path and at least one of the three properties. The path may be empty.
  if (c_.failed() || !(seen & 8) || !(seen & 7)) return false;
  const auto found = std::find(out_.channels.begin(), out_.channels.end(), path);
  // For a new path this equals the current number of channels, which is the index the push_back
  // below gives it: with 3 channels, a new path becomes channel 3. It is computed first because
  // push_back can invalidate the iterator.
  const auto channel = static_cast<std::uint32_t>(found - out_.channels.begin());
  if (found == out_.channels.end()) out_.channels.push_back(std::move(path));
  // Curves go in the order position, rotation, scale, whatever the order in the file.
  for (int p = 0; p < 3; ++p) {
    // The key lists are reused, so one whose bit is unset may still hold an earlier track's keys
    // and must not be copied.
    if (!(seen & (1u << p))) continue;
    const std::vector<PoseKey>& keys = trackKeys_[p];
    // The size of out_.keys is taken before the insertion below, so it is the index of this
    // curve's first key.
    out_.curves.push_back({channel, properties[p], static_cast<std::uint32_t>(out_.keys.size()),
                           static_cast<std::uint32_t>(keys.size())});
    out_.keys.insert(out_.keys.end(), keys.begin(), keys.end());
  }
  return true;
}

// Each key is an array of time, x, y and z: [0.5, 0, 90, 0] becomes a key at 0.5 seconds with the
// value (0, 90, 0).
bool DirectReader::readKeys(std::vector<PoseKey>& keys, float& latest) {
  keys.clear();
  if (!c_.enterArray()) return false;
  float previous = 0;
  while (c_.nextElement()) {
    if (!c_.enterArray()) return false;
    float v[4];
    for (float& value : v) {
      if (!c_.nextElement() || !c_.readNumber(number_)) return false;
      // Each kind converted to float as the document's reader converts it.
      if (number_.is_number_float()) {
        const double d = number_.get_ref<const json::number_float_t&>();
        // Written as a negation so that a NaN would be refused too. The integer branches need no
        // such check, since every 64-bit integer lies within a float's range, though large ones
        // are rounded: 16777217 becomes 16777216.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
        value = static_cast<float>(d);
      } else if (number_.is_number_unsigned()) {
        value = static_cast<float>(number_.get_ref<const json::number_unsigned_t&>());
      } else {
        value = static_cast<float>(number_.get_ref<const json::number_integer_t&>());
      }
    }
    if (c_.nextElement() || c_.failed()) return false;  // exactly four numbers
    const float time = v[0];
    // Equal times are accepted, so 0, 0.5, 0.5 passes while 0.5, 0.4 is refused. sampleCurve's
    // forward scan depends on this order.
    if (time < 0 || (!keys.empty() && time < previous)) return false;
    previous = time;
    latest = std::max(latest, time);
    keys.push_back({time, {v[1], v[2], v[3]}});
  }
  // An empty list must not get through, because sampleCurve reads the first key without checking
  // the count.
  return !c_.failed() && !keys.empty();
}

bool DirectReader::readTransitions() {
  if (!c_.enterArray()) return false;
  while (c_.nextElement())
    if (!readTransition()) return false;
  return !c_.failed();
}

bool DirectReader::readTransition() {
  if (!c_.enterObject()) return false;
  PendingTransition t;
  unsigned seen = 0;
  std::string_view key;
  while (c_.nextKey(key)) {
    if (key == "from") {
      if (!once(seen, 1) || !readText(t.from)) return false;
      t.hasFrom = true;
    } else if (key == "anyState") {
      if (!once(seen, 2) || !c_.readBool(t.anyState)) return false;
    } else if (key == "to") {
      if (!once(seen, 4) || !readText(t.to)) return false;
    } else if (key == "conditions") {
      if (!once(seen, 8) || !readConditions(t)) return false;
    } else if (key == "exitTime") {
      // Not limited to 1, since it counts clip lengths: 2.5 is accepted and means two and a half.
      if (!once(seen, 16) || !c_.readNumber(number_) || !isFloat(number_) || number_.get<double>() < 0) return false;
      t.hasExitTime = true;
      t.exitTime = number_.get<float>();
    } else if (key == "fadeSeconds") {
      if (!once(seen, 32) || !readSeconds(t.fadeSeconds, true)) return false;
    } else if (key == "keepPhase") {
      if (!once(seen, 64) || !c_.readBool(t.keepPhase)) return false;
    } else {
      return false;
    }
  }
  // Exactly one source must be given: a from name, or anyState set to true. Both together are
  // refused, and so is anyState false without a from.
  if (c_.failed() || t.anyState == t.hasFrom || !(seen & 4)) return false;
  if (t.conditions.empty() && !t.hasExitTime) return false;  // it would be taken every frame
  transitions_.push_back(std::move(t));
  return true;
}

bool DirectReader::readConditions(PendingTransition& transition) {
  if (!c_.enterArray()) return false;
  while (c_.nextElement()) {
    if (!c_.enterObject()) return false;
    PendingCondition condition;
    unsigned seen = 0;
    std::string_view key;
    while (c_.nextKey(key)) {
      if (key == "parameter") {
        if (!once(seen, 1) || !readText(condition.parameter)) return false;
      } else if (key == "equals") {
        if (!once(seen, 2) || !c_.readBool(condition.equals)) return false;
        condition.hasEquals = true;
      } else {
        return false;
      }
    }
    // Whether equals may or must be present depends on the parameter's kind, so that is left to
    // resolveTransitions.
    if (c_.failed() || !(seen & 1)) return false;
    transition.conditions.push_back(std::move(condition));
  }
  return !c_.failed();
}

// Runs after the root object is read and turns each name into an index; one unknown name refuses
// the file. File order is kept, because indexTransitions derives the priority from it.
bool DirectReader::resolveTransitions() {
  out_.transitions.reserve(transitions_.size());
  for (const PendingTransition& t : transitions_) {
    AnimationTransition transition;
    if (!t.anyState) {
      transition.from = out_.findState(t.from);
      // findState's -1 for an unknown name has the same value as AnyState, so without this check a
      // misspelt state would turn into a transition from every state.
      if (transition.from < 0) return false;
    }
    transition.to = out_.findState(t.to);
    if (transition.to < 0) return false;
    transition.conditions.reserve(t.conditions.size());
    for (const PendingCondition& c : t.conditions) {
      const int parameter = out_.findParameter(c.parameter);
      if (parameter < 0) return false;
      // A trigger's condition is that it is set; a bool's names the value wanted.
      const bool trigger = out_.parameters[static_cast<std::size_t>(parameter)].kind == ParameterKind::Trigger;
      // Refuses two cases: a trigger with equals (true == true) and a bool without it (false ==
      // false).
      if (trigger == c.hasEquals) return false;
      transition.conditions.push_back({static_cast<std::uint32_t>(parameter), trigger ? true : c.equals});
    }
    transition.hasExitTime = t.hasExitTime;
    transition.exitTime = t.exitTime;
    transition.fadeSeconds = t.fadeSeconds;
    transition.keepPhase = t.keepPhase;
    out_.transitions.push_back(std::move(transition));
  }
  return true;
}

}  // namespace

// Expects a controller with empty lists, since entries are appended and names already present
// count as duplicates. After a false the controller may be partly filled and should be dropped.
// The assetPath is not set here.
bool readAnimationControllerDirect(std::string_view text, AnimationController& out) {
  DirectReader reader(text, out);
  return reader.read();
}

}  // namespace sr

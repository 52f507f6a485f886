/*
 * Turns a parsed state machine document into an AnimationController, checking each value on the
 * way and stopping at the first refusal. Parameters are read first, then states with their clips,
 * then the default state and last the transitions, because later parts name earlier ones and those
 * names become indices into the controller's lists. Clips don't hold their animation themselves:
 * tracks append to the controller's shared channels, curves and keys, and are found again by first
 * index and count. For raw text the direct reader is tried first, and this slower path runs when
 * that one returns false.
 */
#include "engine/animation/animation_controller_reader.h"

#include "engine/animation/animation_controller_direct_reader.h"
#include "engine/assets/asset_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_map>

namespace sr {

using nlohmann::json;

namespace {

// Reads one document; the first refusal is kept and every later step returns false.
class ControllerReader {
 public:
  // Both references are kept, not copied, so the document and the controller must outlive the
  // reader.
  ControllerReader(const JsonDocument& document, AnimationController& out) : doc_(document), reader_(document), out_(out) {}

  bool read();
  const std::string& error() const { return reader_.error(); }

 private:
  // Hands back refuseField's result, so a step can refuse and leave in one statement. `at` is the
  // value the refusal is located by, `field` the label it is worded with; callers pass the
  // narrowest value they have, such as a key's time rather than the whole key.
  bool fail(const json& at, const std::string& field, std::string message) {
    return reader_.refuseField(at, field, std::move(message));
  }
  // The reader's own checkKeys takes no field, so the label has to be set before the call for an
  // unknown key to be reported under the right object.
  bool checkKeys(const json& object, const std::string& field, std::initializer_list<const char*> allowed) {
    reader_.setField(field);
    return reader_.checkKeys(object, allowed);
  }
  // The member `key` of `object`, or null after refusing its absence.
  const json* require(const json& object, const std::string& field, const char* key, const char* expected);
  bool readName(const json& object, const std::string& field, std::string& out);
  bool readSeconds(const json& j, const std::string& field, float& out, bool zeroAllowed);
  bool readBool(const json& j, const std::string& field, bool& out);

  bool readParameters(const json& list);
  bool readStates(const json& list);
  bool readClip(const json& clip, const std::string& field, AnimationClip& out);
  bool readEvents(const json& list, const std::string& field, AnimationClip& clip);
  bool readTracks(const json& list, const std::string& field, AnimationClip& clip);
  bool readKeys(const json& list, const std::string& field, float lengthSeconds);
  bool readTransitions(const json& list);
  bool readConditions(const json& list, const std::string& field, AnimationTransition& out);

  const JsonDocument& doc_;
  AssetReader reader_;
  AnimationController& out_;
  // Object path to its index in out_.channels. It lives as long as the reader, so tracks of
  // different clips that move the same object share one channel.
  std::unordered_map<std::string, std::uint32_t> channelOf_;
};

// A number that a float holds: narrowing a larger one (1e300) is undefined, so it is refused
// before any get<float>().
bool isFloat(const json& j) { return j.is_number() && fitsFloat(j); }

// Labels count from zero, as the lists do: base "states" and i = 1 give "states[1]".
std::string indexed(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

// An absent member has no place in the file, so the refusal points at the object that should hold
// it. The pointer returned leads into the document; nothing is copied.
const json* ControllerReader::require(const json& object, const std::string& field, const char* key,
                                      const char* expected) {
  auto it = object.find(key);
  if (it != object.end()) return &*it;
  fail(object, field, std::string("missing \"") + key + "\" (" + expected + ")");
  return nullptr;
}

// `out` is written only once the name has passed, and callers rely on "name" being present in
// `object` after a true return.
bool ControllerReader::readName(const json& object, const std::string& field, std::string& out) {
  const json* name = require(object, field, "name", "a non-empty text");
  if (!name) return false;
  if (!name->is_string() || name->get<std::string>().empty())
    return fail(*name, field + ".name", "expected a non-empty text, got " + describeJson(*name));
  out = name->get<std::string>();
  return true;
}

// Zero is let through for event times and fades, but not for a clip's length. The sign is tested
// on the double, and `out` stays untouched on a refusal.
bool ControllerReader::readSeconds(const json& j, const std::string& field, float& out, bool zeroAllowed) {
  const char* expected = zeroAllowed ? "a number of seconds, 0 or more" : "a number of seconds above 0";
  if (!isFloat(j)) return fail(j, field, std::string("expected ") + expected + ", got " + describeJson(j));
  double v = j.get<double>();
  if (v < 0 || (!zeroAllowed && v == 0))
    return fail(j, field, std::string("expected ") + expected + ", got " + describeJson(j));
  out = static_cast<float>(v);
  return true;
}

bool ControllerReader::readBool(const json& j, const std::string& field, bool& out) {
  if (!j.is_boolean()) return fail(j, field, "expected true or false, got " + describeJson(j));
  out = j.get<bool>();
  return true;
}

// The order of the steps matters more than the order of keys in the file: a file may list
// "transitions" first, yet they are read last, when the states and parameters they name have their
// indices.
bool ControllerReader::read() {
  const json& root = doc_.root();
  if (!root.is_object())
    return fail(root, "", "expected a state machine {\"defaultState\": ..., \"states\": [...]}, got " + describeJson(root));
  if (!checkKeys(root, "", {"parameters", "defaultState", "states", "transitions"})) return false;
  if (auto it = root.find("parameters"); it != root.end() && !readParameters(*it)) return false;
  const json* states = require(root, "", "states", "a list of states");
  if (!states || !readStates(*states)) return false;
  const json* initial = require(root, "", "defaultState", "the name of a state");
  if (!initial) return false;
  if (!initial->is_string()) return fail(*initial, "defaultState", "expected the name of a state, got " + describeJson(*initial));
  // Names are resolved against the finished state list, and a negative index means that no state
  // has the name.
  out_.defaultState = out_.findState(initial->get<std::string>());
  if (out_.defaultState < 0) return fail(*initial, "defaultState", "no state \"" + initial->get<std::string>() + "\"");
  if (auto it = root.find("transitions"); it != root.end() && !readTransitions(*it)) return false;
  // Runs after the last transition has been added, so that it sees the complete list.
  out_.indexTransitions();
  return true;
}

// A parameter's place in the list becomes its index in out_.parameters, which conditions store
// instead of the name; nothing may reorder the list after this.
bool ControllerReader::readParameters(const json& list) {
  if (!list.is_array()) return fail(list, "parameters", "expected a list of parameters, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& p = list[i];
    std::string field = indexed("parameters", i);
    if (!p.is_object()) return fail(p, field, "expected {\"name\": ..., \"type\": \"bool\" or \"trigger\"}, got " + describeJson(p));
    if (!checkKeys(p, field, {"name", "type", "default"})) return false;
    AnimationParameter parameter;
    if (!readName(p, field, parameter.name)) return false;
    // From here on refusals carry the name as well as the number, as in: parameters[0] "Run".type.
    field += " \"" + parameter.name + "\"";
    // Looking up p["name"] on a const object requires the key to exist; readName has just made
    // sure of that. Unique names keep the later lookup by name unambiguous.
    if (out_.findParameter(parameter.name) >= 0) return fail(p["name"], field, "a second parameter with this name");
    const json* type = require(p, field, "type", "\"bool\" or \"trigger\"");
    if (!type) return false;
    // A value that is not a text compares unequal to both words, so a number or null ends in the
    // refusal below without a type check of its own.
    if (*type == "bool") parameter.kind = ParameterKind::Bool;
    else if (*type == "trigger") parameter.kind = ParameterKind::Trigger;
    else return fail(*type, field + ".type", "expected \"bool\" or \"trigger\", got " + describeJson(*type));
    // Read after the type, since whether a default is allowed at all depends on the kind.
    if (auto d = p.find("default"); d != p.end()) {
      if (parameter.kind == ParameterKind::Trigger) return fail(*d, field + ".default", "a trigger has no default; it starts unset");
      if (!readBool(*d, field + ".default", parameter.defaultValue)) return false;
    }
    out_.parameters.push_back(std::move(parameter));
  }
  return true;
}

// States keep their file order, and their position is the index that defaultState and the
// transitions hold. An empty list is refused because there would be nothing for defaultState to
// name.
bool ControllerReader::readStates(const json& list) {
  if (!list.is_array() || list.empty())
    return fail(list, "states", "expected a list of at least one state, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& s = list[i];
    std::string field = indexed("states", i);
    if (!s.is_object()) return fail(s, field, "expected {\"name\": ..., \"clip\": {...}}, got " + describeJson(s));
    if (!checkKeys(s, field, {"name", "clip"})) return false;
    AnimationState state;
    if (!readName(s, field, state.name)) return false;
    field += " \"" + state.name + "\"";
    // The state being read is not in the list yet, so a match is always an earlier one.
    if (out_.findState(state.name) >= 0) return fail(s["name"], field, "a second state with this name");
    const json* clip = require(s, field, "clip", "{\"lengthSeconds\": ...}");
    if (!clip || !readClip(*clip, field + ".clip", state.clip)) return false;
    out_.states.push_back(std::move(state));
  }
  return true;
}

bool ControllerReader::readClip(const json& clip, const std::string& field, AnimationClip& out) {
  if (!clip.is_object()) return fail(clip, field, "expected {\"lengthSeconds\": ..., \"loop\": ...}, got " + describeJson(clip));
  if (!checkKeys(clip, field, {"lengthSeconds", "loop", "events", "tracks"})) return false;
  // The length has to be known before events and tracks are read, because both check their times
  // against it.
  const json* length = require(clip, field, "lengthSeconds", "a number of seconds above 0");
  if (!length || !readSeconds(*length, field + ".lengthSeconds", out.lengthSeconds, false)) return false;
  if (auto it = clip.find("loop"); it != clip.end() && !readBool(*it, field + ".loop", out.loop)) return false;
  if (auto it = clip.find("events"); it != clip.end() && !readEvents(*it, field + ".events", out)) return false;
  // Marks where this clip's curves begin in the shared list. With 5 curves there already and
  // tracks that add 3, firstCurve is 5 and curveCount becomes 3; a clip without tracks gets a
  // count of 0. This holds because clips are read one after another, so their curves never
  // interleave.
  out.firstCurve = static_cast<std::uint32_t>(out_.curves.size());
  if (auto it = clip.find("tracks"); it != clip.end() && !readTracks(*it, field + ".tracks", out)) return false;
  out.curveCount = static_cast<std::uint32_t>(out_.curves.size()) - out.firstCurve;
  return true;
}

// Unlike keys, events may stand in any order in the file; they are sorted at the end.
bool ControllerReader::readEvents(const json& list, const std::string& base, AnimationClip& clip) {
  if (!list.is_array()) return fail(list, base, "expected a list of events, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string field = indexed(base, i);
    if (!e.is_object()) return fail(e, field, "expected {\"timeSeconds\": ..., \"operation\": ...}, got " + describeJson(e));
    if (!checkKeys(e, field, {"timeSeconds", "operation", "argument"})) return false;
    ClipEvent event;
    const json* time = require(e, field, "timeSeconds", "a time within the clip");
    if (!time || !readSeconds(*time, field + ".timeSeconds", event.timeSeconds, true)) return false;
    // Both sides have been narrowed to float in the same way, so an event written at 0.8 in a clip
    // of length 0.8 compares equal and is accepted.
    if (event.timeSeconds > clip.lengthSeconds)
      return fail(*time, field + ".timeSeconds", "expected a time within the clip (0 to " +
                                                     describeJson(json(clip.lengthSeconds)) + "), got " + describeJson(*time));
    const json* operation = require(e, field, "operation", "the name of an operation");
    if (!operation) return false;
    if (!operation->is_string() || operation->get<std::string>().empty())
      return fail(*operation, field + ".operation", "expected the name of an operation, got " + describeJson(*operation));
    event.operation = operation->get<std::string>();
    // The type written in the file decides the type stored: 1 becomes an int, 1.0 a float. An
    // integer such as 3000000000, too large for an int, is refused rather than turned into a
    // float.
    if (auto a = e.find("argument"); a != e.end()) {
      if (a->is_boolean()) event.argument = a->get<bool>();
      else if (a->is_number_integer() && a->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               a->get<std::int64_t>() <= std::numeric_limits<int>::max())
        event.argument = static_cast<int>(a->get<std::int64_t>());
      else if (a->is_number_float() && isFloat(*a)) event.argument = a->get<float>();
      else if (a->is_string()) event.argument = a->get<std::string>();
      else return fail(*a, field + ".argument", "expected an int, a float, true or false, or a text, got " + describeJson(*a));
    }
    clip.events.push_back(std::move(event));
  }
  // The sort is stable so that events with equal times keep their file order: "Step" at 0.4,
  // "Swing" at 0.1 and "Dust" at 0.4 become Swing, Step, Dust.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.timeSeconds < b.timeSeconds; });
  return true;
}

// Each track names one object and holds up to three key lists; each list becomes a PoseCurve of
// its own that points to the object's channel.
bool ControllerReader::readTracks(const json& list, const std::string& base, AnimationClip& clip) {
  if (!list.is_array()) return fail(list, base, "expected a list of tracks, got " + describeJson(list));
  static constexpr std::pair<const char*, PoseProperty> properties[] = {
      {"position", PoseProperty::Position}, {"rotation", PoseProperty::Rotation}, {"scale", PoseProperty::Scale}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& t = list[i];
    std::string field = indexed(base, i);
    if (!t.is_object()) return fail(t, field, "expected {\"path\": ..., \"rotation\": [...]}, got " + describeJson(t));
    if (!checkKeys(t, field, {"path", "position", "rotation", "scale"})) return false;
    const json* path = require(t, field, "path", "the path of an object below the animated one");
    if (!path) return false;
    if (!path->is_string()) return fail(*path, field + ".path", "expected the path of an object below the animated one, got " + describeJson(*path));
    // The next free channel index is offered, but used only if the path is new. With 2 channels
    // present, a new path gets index 2 and is pushed to that very place; a later track with the
    // same path finds 2 again. The map and the list must grow together, or curves would point to
    // the wrong object.
    auto [it, added] = channelOf_.try_emplace(path->get<std::string>(), static_cast<std::uint32_t>(out_.channels.size()));
    if (added) out_.channels.push_back(path->get<std::string>());
    bool any = false;
    // Curves of a track are appended in the table's order, whatever order the file gives its keys
    // in.
    for (const auto& [key, property] : properties) {
      auto k = t.find(key);
      if (k == t.end()) continue;
      any = true;
      // firstKey has to be taken before readKeys appends to the shared list, and the count after
      // it: with 10 keys present and a list of 4, firstKey is 10, the size becomes 14 and keyCount
      // 4.
      PoseCurve curve{it->second, property, static_cast<std::uint32_t>(out_.keys.size()), 0};
      if (!readKeys(*k, field + "." + key, clip.lengthSeconds)) return false;
      curve.keyCount = static_cast<std::uint32_t>(out_.keys.size()) - curve.firstKey;
      out_.curves.push_back(curve);
    }
    if (!any) return fail(t, field, "a track needs \"position\", \"rotation\" or \"scale\" keys");
  }
  return true;
}

// Appends the keys of one curve to out_.keys and leaves counting them to readTracks. On a refusal
// the keys already added stay behind, which does no harm because the whole controller is then
// dropped.
bool ControllerReader::readKeys(const json& list, const std::string& base, float lengthSeconds) {
  const char* expected = "a list of at least one key [time, x, y, z]";
  if (!list.is_array() || list.empty()) return fail(list, base, std::string("expected ") + expected + ", got " + describeJson(list));
  float previous = 0;
  out_.keys.reserve(out_.keys.size() + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    // A character's clips hold thousands of keys: the key's label is made only for a refusal.
    // Each number is looked at once: a character's clips are tens of thousands of them.
    float v[4];
    // The loop stops at the first bad number and leaves the rest of v unset; the refusal after it
    // returns before any of them is read.
    bool ok = k.is_array() && k.size() == 4;
    for (std::size_t c = 0; ok && c < 4; ++c) {
      const json& n = k[c];
      if (n.is_number_float()) {
        const double d = n.get_ref<const json::number_float_t&>();
        // A number that a float holds: narrowing a larger one is undefined.
        ok = std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
        v[c] = ok ? static_cast<float>(d) : 0.0f;
      } else if (n.is_number_unsigned()) {
        // is_number_integer is true of unsigned values too, so this test has to come before it.
        // Integers need no range check: the largest 64-bit one is about 1.8e19, far below a
        // float's limit of about 3.4e38, so the conversion can round but not overflow.
        v[c] = static_cast<float>(n.get_ref<const json::number_unsigned_t&>());
      } else if (n.is_number_integer()) {
        v[c] = static_cast<float>(n.get_ref<const json::number_integer_t&>());
      } else {
        ok = false;
      }
    }
    if (!ok) return fail(k, indexed(base, i), "expected a key [time, x, y, z] of numbers, got " + describeJson(k));
    const float time = v[0];
    if (time < 0 || time > lengthSeconds)
      return fail(k[0], indexed(base, i), "expected a key time within the clip (0 to " + describeJson(json(lengthSeconds)) + "), got " + describeJson(k[0]));
    // Equal times are allowed and both keys are kept: 0, 0.4, 0.4 passes, while 0.4 followed by
    // 0.3 is refused. Times are not sorted here, so this check is what guarantees that a curve's
    // keys are in order.
    if (i > 0 && time < previous)
      return fail(k[0], indexed(base, i), "key times must not go back (" + describeJson(k[0]) + " after " + describeJson(json(previous)) + ")");
    previous = time;
    out_.keys.push_back({time, {v[1], v[2], v[3]}});
  }
  return true;
}

// Transitions are stored in file order with their states as indices. "from" and "to" may name the
// same state.
bool ControllerReader::readTransitions(const json& list) {
  if (!list.is_array()) return fail(list, "transitions", "expected a list of transitions, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& t = list[i];
    std::string field = indexed("transitions", i);
    if (!t.is_object()) return fail(t, field, "expected {\"from\": ..., \"to\": ..., \"conditions\": [...]}, got " + describeJson(t));
    if (!checkKeys(t, field, {"from", "anyState", "to", "conditions", "exitTime", "fadeSeconds", "keepPhase"}))
      return false;
    AnimationTransition transition;
    bool anyState = false;
    // "anyState": false counts the same as leaving it out, so "from" is then required. With true,
    // "from" is refused and transition.from keeps its initial value.
    auto any = t.find("anyState");
    if (any != t.end() && !readBool(*any, field + ".anyState", anyState)) return false;
    auto from = t.find("from");
    if (anyState && from != t.end()) return fail(*from, field + ".from", "a transition from any state has no \"from\"");
    if (!anyState) {
      if (from == t.end()) return fail(t, field, "missing \"from\" (the name of a state) or \"anyState\": true");
      if (!from->is_string()) return fail(*from, field + ".from", "expected the name of a state, got " + describeJson(*from));
      transition.from = out_.findState(from->get<std::string>());
      if (transition.from < 0) return fail(*from, field + ".from", "no state \"" + from->get<std::string>() + "\"");
    }
    const json* to = require(t, field, "to", "the name of a state");
    if (!to) return false;
    if (!to->is_string()) return fail(*to, field + ".to", "expected the name of a state, got " + describeJson(*to));
    transition.to = out_.findState(to->get<std::string>());
    if (transition.to < 0) return fail(*to, field + ".to", "no state \"" + to->get<std::string>() + "\"");
    if (auto c = t.find("conditions"); c != t.end() && !readConditions(*c, field + ".conditions", transition)) return false;
    if (auto e = t.find("exitTime"); e != t.end()) {
      // There is no upper limit: 1 is the clip's end, and larger values such as 2.5 are accepted.
      if (!isFloat(*e) || e->get<double>() < 0)
        return fail(*e, field + ".exitTime", "expected a normalised time, 0 or more (1 = the clip's end), got " + describeJson(*e));
      // A separate flag is needed because 0 is a valid exit time and so can't stand for "none".
      transition.hasExitTime = true;
      transition.exitTime = e->get<float>();
    }
    if (auto f = t.find("fadeSeconds"); f != t.end() && !readSeconds(*f, field + ".fadeSeconds", transition.fadeSeconds, true))
      return false;
    if (auto k = t.find("keepPhase"); k != t.end() && !readBool(*k, field + ".keepPhase", transition.keepPhase)) return false;
    // An empty "conditions" list counts as no conditions, so it passes only together with an exit
    // time. The check has to wait until both have been read.
    if (transition.conditions.empty() && !transition.hasExitTime)
      return fail(t, field, "a transition needs \"conditions\", an \"exitTime\" or both; without either it would be taken every frame");
    out_.transitions.push_back(std::move(transition));
  }
  return true;
}

// Adds to out.conditions in file order. An empty list is accepted here; the caller decides whether
// the transition can do without.
bool ControllerReader::readConditions(const json& list, const std::string& base, AnimationTransition& out) {
  if (!list.is_array()) return fail(list, base, "expected a list of conditions, got " + describeJson(list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    std::string field = indexed(base, i);
    if (!c.is_object()) return fail(c, field, "expected {\"parameter\": ..., \"equals\": ...}, got " + describeJson(c));
    if (!checkKeys(c, field, {"parameter", "equals"})) return false;
    const json* name = require(c, field, "parameter", "the name of a parameter");
    if (!name) return false;
    if (!name->is_string()) return fail(*name, field + ".parameter", "expected the name of a parameter, got " + describeJson(*name));
    int parameter = out_.findParameter(name->get<std::string>());
    if (parameter < 0) return fail(*name, field + ".parameter", "no parameter \"" + name->get<std::string>() + "\"");
    // The cast is sound because negative indices were refused just above. `equals` starts as true,
    // which is what a trigger's condition keeps; a bool's condition overwrites it below.
    TransitionCondition condition{static_cast<std::uint32_t>(parameter), true};
    auto equals = c.find("equals");
    // The parameter's kind decides whether "equals" is forbidden or required, so the name has to
    // be resolved first.
    if (out_.parameters[static_cast<std::size_t>(parameter)].kind == ParameterKind::Trigger) {
      if (equals != c.end())
        return fail(*equals, field + ".equals", "\"" + name->get<std::string>() + "\" is a trigger; its condition is that it is set, without \"equals\"");
    } else {
      if (equals == c.end()) return fail(c, field, "missing \"equals\" (true or false) for bool \"" + name->get<std::string>() + "\"");
      if (!readBool(*equals, field + ".equals", condition.equals)) return false;
    }
    out.conditions.push_back(condition);
  }
  return true;
}

}  // namespace

std::unique_ptr<AnimationController> readAnimationController(const JsonDocument& document,
                                                             const std::string& assetPath,
                                                             std::string& error) {
  auto controller = std::make_unique<AnimationController>();
  controller->assetPath = assetPath;
  ControllerReader reader(document, *controller);
  // After a refusal the controller is half-filled; returning nullptr frees it, so a caller never
  // sees a partial machine. `error` is written only in this case.
  if (!reader.read()) {
    error = reader.error();
    return nullptr;
  }
  return controller;
}

// A good file takes the direct path and leaves `error` untouched. A file that is refused gets read
// twice, which costs time only when there is something to report.
std::unique_ptr<AnimationController> readAnimationControllerText(std::string text, std::string fileName,
                                                                 const std::string& assetPath, std::string& error) {
  auto controller = std::make_unique<AnimationController>();
  controller->assetPath = assetPath;
  if (readAnimationControllerDirect(text, *controller)) return controller;
  // The text is moved only now, since the direct reader was working on a view of it. Its
  // half-filled controller is not reused: readAnimationController starts a fresh one. Text that
  // does not parse yields no document, and the result is nullptr.
  std::optional<JsonDocument> document = JsonDocument::parseOwned(std::move(text), std::move(fileName), &error);
  return document ? readAnimationController(*document, assetPath, error) : nullptr;
}

}  // namespace sr

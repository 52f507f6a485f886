#pragma once
// The mixer: named groups that every voice plays through (each source names its group), in
// a tree under the first group ("Master"), each with a volume in dB. A group's volume may be
// exposed as a named parameter ("MusicVolume", "SFXVolume") that the game sets and reads by
// name; a voice's gain is the product of its group's gain and every parent's.
// gain = 10^(dB / 20); at or below SilenceDb (-80 dB) a group is silent.
//
// The groups come from assets/audio/mixer.json when there is one:
//   { "groups": [ { "name": "Master" },
//                 { "name": "Music", "parent": "Master", "volumeDb": -10.47, "exposed": "MusicVolume" },
//                 { "name": "SFX", "parent": "Master", "exposed": "SFXVolume" } ] }
// Parents come before their children. Without the file the built-in groups are the same
// three, all at 0 dB. Set by the game at any stage; read by the audio stage when it mixes.

#include "engine/core/struct_codec.h"

#include <string>
#include <string_view>
#include <vector>

namespace sr {

// 10^(dB / 20): 0 dB is 1, -6 dB about 0.5, -80 dB 0.0001.
float decibelsToGain(float db);

struct MixerGroupSetup {
  std::string name;
  std::string parent;  // empty only for the first group
  float volumeDb = 0;
  std::string exposed;  // the parameter name that sets volumeDb; empty: none
  static void reflect(StructBuilder<MixerGroupSetup>& s);
};

struct MixerSetup {
  std::vector<MixerGroupSetup> groups;
  static void reflect(StructBuilder<MixerSetup>& s);
  // Names unique, parents named earlier, exactly the first group without a parent.
  void onAfterFieldsRead(FieldCheck& check);
  static MixerSetup builtIn();
};

class Mixer {
 public:
  static constexpr float SilenceDb = -80;
  static constexpr float MaxDb = 20;

  Mixer() { configure(MixerSetup::builtIn()); }
  // Replaces the groups. `setup` must be checked (MixerSetup's read does it).
  void configure(const MixerSetup& setup);

  // ---- exposed parameters
  // Sets the exposed parameter `parameter` to `db`, limited to SilenceDb..MaxDb; the next
  // mixed block ramps to the new gain. False (and nothing changes) when no group exposes
  // that name, or `db` is not a number.
  bool setParameterDb(std::string_view parameter, float db);
  // The parameter's value in dB into `db`. False when no group exposes that name.
  bool parameterDb(std::string_view parameter, float& db) const;

  // ---- groups
  int groupCount() const { return static_cast<int>(groups_.size()); }
  // The index of the group called `name`, or -1.
  int findGroup(std::string_view name) const;
  const std::string& groupName(int index) const { return groups_.at(static_cast<std::size_t>(index)).name; }
  // The linear gain of group `index` with all its parents: 0 when any is at SilenceDb.
  float groupGain(int index) const { return gains_.at(static_cast<std::size_t>(index)); }

 private:
  struct Group {
    std::string name;
    int parent;  // -1 for the first group
    float volumeDb;
    std::string exposed;
  };
  void refreshGains();
  std::vector<Group> groups_;
  std::vector<float> gains_;
};

}  // namespace sr

/*
 * Checks a list of mixer groups and turns it into a flat array with parent indices, beside a
 * second array of linear gains. Configuring and setting a parameter both end in refreshGains, so
 * groupGain is only a lookup while mixing. The code depends on parents standing before their
 * children, which the check on the setup enforces.
 */
#include "engine/audio/mixer.h"

#include "engine/math/scalar.h"

#include <cmath>

namespace sr {

float decibelsToGain(float db) { return std::pow(10.0f, db / 20.0f); }

void MixerGroupSetup::reflect(StructBuilder<MixerGroupSetup>& s) {
  s.required("name", &MixerGroupSetup::name)
      .field("parent", &MixerGroupSetup::parent)
      .field("volumeDb", &MixerGroupSetup::volumeDb)
      .field("exposed", &MixerGroupSetup::exposed);
}

void MixerSetup::reflect(StructBuilder<MixerSetup>& s) { s.required("groups", &MixerSetup::groups); }

void MixerSetup::onAfterFieldsRead(FieldCheck& check) {
  if (groups.empty()) {
    check.refuseField("groups", "expected at least one group");
    return;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const MixerGroupSetup& g = groups[i];
    std::string which = "group \"" + g.name + "\"";
    if (g.name.empty()) {
      check.refuseField("groups", "a group needs a name");
      return;
    }
    if (g.volumeDb < Mixer::SilenceDb || g.volumeDb > Mixer::MaxDb) {
      check.refuseField("groups", which + ": volumeDb must be -80 to 20");
      return;
    }
    if (i == 0 && !g.parent.empty()) {
      check.refuseField("groups", which + ": the first group is the top of the tree and has no parent");
      return;
    }
    // Only the first group starts out true; any later one must find its parent among the groups
    // before it. That rules out cycles, a group being its own parent, and a second group without a
    // parent, since names are never empty.
    bool parentEarlier = i == 0;
    for (std::size_t k = 0; k < i; ++k) {
      if (groups[k].name == g.name) {
        check.refuseField("groups", "two groups are called \"" + g.name + "\"");
        return;
      }
      if (!g.exposed.empty() && groups[k].exposed == g.exposed) {
        check.refuseField("groups", "two groups expose \"" + g.exposed + "\"");
        return;
      }
      parentEarlier = parentEarlier || groups[k].name == g.parent;
    }
    if (!parentEarlier) {
      check.refuseField("groups", which + ": parent \"" + g.parent + "\" is not a group listed before it");
      return;
    }
  }
}

MixerSetup MixerSetup::builtIn() {
  MixerSetup s;
  s.groups = {{"Master", "", 0, ""}, {"Music", "Master", 0, "MusicVolume"}, {"SFX", "Master", 0, "SFXVolume"}};
  return s;
}

void Mixer::configure(const MixerSetup& setup) {
  groups_.clear();
  // findGroup sees only the groups pushed so far, so with the built-in setup "Music" finds
  // "Master" at 0. A parent not yet pushed would give -1, which means top of the tree.
  for (const MixerGroupSetup& g : setup.groups)
    groups_.push_back({g.name, g.parent.empty() ? -1 : findGroup(g.parent), g.volumeDb, g.exposed});
  refreshGains();
}

int Mixer::findGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Mixer::setParameterDb(std::string_view parameter, float db) {
  if (std::isnan(db)) return false;  // would poison every block it reached
  for (Group& g : groups_)
    if (!g.exposed.empty() && g.exposed == parameter) {
      // The limited value is what gets stored, so setting 30 reads back as 20.
      g.volumeDb = clamp(db, SilenceDb, MaxDb);
      refreshGains();
      return true;
    }
  return false;
}

bool Mixer::parameterDb(std::string_view parameter, float& db) const {
  for (const Group& g : groups_)
    if (!g.exposed.empty() && g.exposed == parameter) {
      db = g.volumeDb;
      return true;
    }
  return false;
}

void Mixer::refreshGains() {
  // Parents come first, so one pass in order sees each parent's final gain.
  gains_.assign(groups_.size(), 0.0f);
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const Group& g = groups_[i];
    // The formula alone would still give 0.0001 at -80 dB, so the floor is turned into true
    // silence here. A zero gain carries down to every child.
    float own = g.volumeDb <= SilenceDb ? 0.0f : decibelsToGain(g.volumeDb);
    gains_[i] = own * (g.parent >= 0 ? gains_[static_cast<std::size_t>(g.parent)] : 1.0f);
  }
}

}  // namespace sr

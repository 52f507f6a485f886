#pragma once
// The clip library: every clip of the run, kept until the engine goes away (voices point at
// clips, so none is ever freed). A refused recipe is remembered too, so a broken file is read
// and reported once.
//
// Making a clip's samples is the costly part of loading one, so it waits: a scene load only
// reads and checks the recipes its fields name (reserve), which gives each clip its length,
// and nothing more is made until an output will mix samples (makeSamples: a device, or a
// recorder that keeps what it mixes). A run without one (headless) makes no samples at all;
// its voices keep time by the clips' lengths. From then on the samples are made when the
// clip is first played (make) or, before that, one clip a frame in the order they were
// reserved (makeNextPending), so the first frames are not held up by clips nobody hears yet
// and no later frame makes more than one.
//
// A long clip (the music loop, many times the cost of every effect together) is made on a
// thread of its own from the moment it is reserved (or samples are first wanted), so its
// making overlaps the rest of the scene load and a first play soon after waits for little
// or nothing. The samples are those of the same synthesis, made elsewhere. Without threads
// (the browser build) it is made at the first play, as the others are.

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class AssetLoader;
class TypeRegistry;

class ClipLibrary {
 public:
  ClipLibrary(const AssetLoader& assets, const TypeRegistry& registry) : assets_(assets), registry_(registry) {}
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;
  ~ClipLibrary();

  // Clips at least this long are made on a thread of their own from their reservation.
  static constexpr double BackgroundSeconds = 2.0;

  // The clip made from the recipe at `assetPath` ("sounds/gem.json"), its samples made
  // (whether or not samples are wanted: the caller asks for them).
  // nullptr when the recipe is missing or refused; `error` then names the file, line, column
  // and field.
  const AudioClip* get(std::string_view assetPath, std::string* error = nullptr);
  // The same with the samples still to be made (they are empty until then, the length is
  // known): the recipe is read and checked now, so a broken one is refused here.
  const AudioClip* reserve(std::string_view assetPath, std::string* error = nullptr);
  // Makes the samples of `clip` (one of this library's) if they are still to be made.
  void make(const AudioClip& clip);
  // Makes the samples of the earliest reserved clip still waiting; false when none waits,
  // or while samples are not wanted.
  bool makeNextPending();
  // From now on an output will mix samples: long clips already reserved start on their
  // threads, and makeNextPending makes the rest in turn. Once on, it stays on.
  void makeSamples();
  bool makingSamples() const { return makingSamples_; }
  bool loaded(std::string_view assetPath) const { return entries_.count(std::string(assetPath)) > 0; }
  // Whether the samples of `clip` have been made.
  bool made(const AudioClip& clip) const;

  // "gem" for "sounds/gem.json": the name logs and recordings use.
  static std::string clipName(std::string_view assetPath);

 private:
  struct Entry {
    std::unique_ptr<AudioClip> clip;
    std::unique_ptr<SoundRecipe> recipe;  // set while the samples are still to be made
    std::future<std::vector<float>> background;  // valid while a thread makes the samples
    std::string error;
  };
  Entry& entry(std::string_view assetPath);
  static void make(Entry& entry);
  static void startInBackground(Entry& entry);

  const AssetLoader& assets_;
  const TypeRegistry& registry_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<Entry*> pending_;  // in the order reserved; made ones are skipped
  std::size_t nextPending_ = 0;
  bool makingSamples_ = false;
};

}  // namespace sr

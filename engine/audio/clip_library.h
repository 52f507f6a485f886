#pragma once
// The clip library: every clip of the run, made from its recipe the first time it is asked
// for and kept until the engine goes away (voices point at clips, so none is ever freed).
// A refused recipe is remembered too, so a broken file is read and reported once. Load time:
// the first request of a clip synthesises it; later ones are a look-up.

#include "engine/audio/audio_clip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sr {

class AssetLoader;
class TypeRegistry;

class ClipLibrary {
 public:
  ClipLibrary(const AssetLoader& assets, const TypeRegistry& registry) : assets_(assets), registry_(registry) {}

  // The clip made from the recipe at `assetPath` ("sounds/gem.json"). nullptr when the
  // recipe is missing or refused; `error` then names the file, line, column and field.
  const AudioClip* get(std::string_view assetPath, std::string* error = nullptr);
  bool loaded(std::string_view assetPath) const { return entries_.count(std::string(assetPath)) > 0; }

  // "gem" for "sounds/gem.json": the name logs and recordings use.
  static std::string clipName(std::string_view assetPath);

 private:
  struct Entry {
    std::unique_ptr<AudioClip> clip;
    std::string error;
  };
  const AssetLoader& assets_;
  const TypeRegistry& registry_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace sr

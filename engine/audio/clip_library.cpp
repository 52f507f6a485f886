#include "engine/audio/clip_library.h"

#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"

namespace sr {

std::string ClipLibrary::clipName(std::string_view assetPath) {
  std::size_t slash = assetPath.rfind('/');
  std::string_view file = slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
  std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

const AudioClip* ClipLibrary::get(std::string_view assetPath, std::string* error) {
  auto it = entries_.find(assetPath);
  if (it == entries_.end()) {
    Entry entry;
    SoundRecipe recipe;
    std::string path(assetPath);
    if (readSoundRecipe(assets_, registry_, path, recipe, &entry.error))
      entry.clip = std::make_unique<AudioClip>(synthesize(recipe, clipName(path), path));
    it = entries_.emplace(path, std::move(entry)).first;
  }
  if (!it->second.clip && error) *error = it->second.error;
  return it->second.clip.get();
}

}  // namespace sr

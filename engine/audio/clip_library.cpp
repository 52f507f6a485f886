#include "engine/audio/clip_library.h"

#include "engine/audio/sound_synth.h"

#include <chrono>
#include <system_error>

namespace sr {

std::string ClipLibrary::clipName(std::string_view assetPath) {
  std::size_t slash = assetPath.rfind('/');
  std::string_view file = slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
  std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

ClipLibrary::Entry& ClipLibrary::entry(std::string_view assetPath) {
  auto it = entries_.find(assetPath);
  if (it != entries_.end()) return it->second;
  Entry made;
  std::string path(assetPath);
  auto recipe = std::make_unique<SoundRecipe>();
  if (readSoundRecipe(assets_, registry_, path, *recipe, &made.error)) {
    made.clip = std::make_unique<AudioClip>();
    made.clip->name = clipName(path);
    made.clip->assetPath = path;
    made.clip->sampleRateHz = recipe->sampleRateHz;
    made.clip->frames = recipe->clipFrames();
    made.recipe = std::move(recipe);
  }
  // Map nodes stay where they are, so the pending list may point at entries.
  Entry& added = entries_.emplace(std::move(path), std::move(made)).first->second;
  if (added.recipe) {
    pending_.push_back(&added);
    if (makingSamples_) startInBackground(added);
  }
  return added;
}

void ClipLibrary::startInBackground(Entry& entry) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (entry.background.valid() || entry.recipe->clipSeconds() < BackgroundSeconds) return;
  // The recipe stays untouched until the samples are collected, so the thread may read it.
  const SoundRecipe* recipe = entry.recipe.get();
  try {
    entry.background =
        std::async(std::launch::async, [recipe] { return synthesize(*recipe, {}, {}).samples; });
  } catch (const std::system_error&) {
    // No thread to be had: the clip is made where it is first needed, as a short one is.
  }
#else
  (void)entry;
#endif
}

ClipLibrary::~ClipLibrary() {
  // A thread still making samples reads a recipe this library owns: wait for it first.
  for (auto& [path, entry] : entries_)
    if (entry.background.valid()) entry.background.wait();
}

void ClipLibrary::make(Entry& entry) {
  if (!entry.recipe) return;
  if (entry.background.valid()) entry.clip->samples = entry.background.get();
  else entry.clip->samples = synthesize(*entry.recipe, {}, {}).samples;
  entry.recipe.reset();
}

const AudioClip* ClipLibrary::reserve(std::string_view assetPath, std::string* error) {
  Entry& e = entry(assetPath);
  if (!e.clip && error) *error = e.error;
  return e.clip.get();
}

const AudioClip* ClipLibrary::get(std::string_view assetPath, std::string* error) {
  Entry& e = entry(assetPath);
  if (!e.clip && error) *error = e.error;
  make(e);
  return e.clip.get();
}

void ClipLibrary::make(const AudioClip& clip) {
  auto it = entries_.find(clip.assetPath);
  if (it != entries_.end() && it->second.clip.get() == &clip) make(it->second);
}

bool ClipLibrary::made(const AudioClip& clip) const {
  auto it = entries_.find(clip.assetPath);
  return it == entries_.end() || it->second.clip.get() != &clip || !it->second.recipe;
}

void ClipLibrary::makeSamples() {
  if (makingSamples_) return;
  makingSamples_ = true;
  for (std::size_t i = nextPending_; i < pending_.size(); ++i)
    if (pending_[i]->recipe) startInBackground(*pending_[i]);
}

bool ClipLibrary::makeNextPending() {
  if (!makingSamples_) return false;
  while (nextPending_ < pending_.size()) {
    Entry& e = *pending_[nextPending_++];
    // One still being made on a thread is collected at its first play: no frame waits for it.
    if (e.background.valid() && e.background.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    if (e.recipe) {
      make(e);
      return true;
    }
  }
  pending_.clear();
  nextPending_ = 0;
  return false;
}

}  // namespace sr

#include "platform/runner/input_recorder.h"

#include "engine/runtime/engine.h"
#include "platform/input/key_words.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sr {
namespace {

constexpr int NoContact = -2;

// Plain decimals where a few places do ("0.25", "1344"), else the shortest exponent form.
template <typename T>
std::string shortestText(T value, int mostDigits) {
  char text[64];
  auto readsBack = [&] { return static_cast<T>(std::strtod(text, nullptr)) == value; };
  for (int places = 0; places <= 12; ++places) {
    std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(value));
    if (readsBack()) return text;
  }
  for (int digits = 1; digits < mostDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (readsBack()) return text;
  }
  std::snprintf(text, sizeof text, "%.*g", mostDigits, static_cast<double>(value));
  return text;
}

std::string pixels(float value) { return exactText(value) + "px"; }

}  // namespace

// Nine significant digits always read back to the same float, seventeen to the same double.
std::string exactText(float value) { return shortestText(value, 9); }
std::string exactText(double value) { return shortestText(value, 17); }

std::unique_ptr<InputRecorder> InputRecorder::create(const std::string& path, std::string* error) {
  std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file) {
    if (error) *error = "cannot write \"" + path + "\"";
    return nullptr;
  }
  return std::unique_ptr<InputRecorder>(new InputRecorder(path, std::move(file)));
}

InputRecorder::~InputRecorder() { close(nullptr); }

void InputRecorder::start(Engine& engine, const Header& header) {
  engine_ = &engine;
  nominalSeconds_ = header.frameSeconds;
  framesSeen_ = engine.clock().frameCount();
  screenWidth_ = engine.screen().widthPixels();
  screenHeight_ = engine.screen().heightPixels();
  file_ << "# a recorded run: play it with --input FILE\n"
        << "seed " << header.seed << "\n"
        << "theme " << header.theme << "\n"
        << "frame-time " << exactText(header.frameSeconds) << "\n"
        << "screen " << exactText(screenWidth_) << " " << exactText(screenHeight_) << "\n";
  file_.flush();
  engine.pointer().setListener(this);
}

void InputRecorder::add(std::string line) {
  if (engine_ && !closed_) pending_.push_back(std::move(line));
}

void InputRecorder::afterFrame() {
  if (!engine_ || closed_) return;
  const Clock& clock = engine_->clock();
  if (clock.frameCount() == framesSeen_) return;  // no frame ran
  framesSeen_ = clock.frameCount();
  const std::string at = exactText(clock.gameTime()) + " ";
  bool wrote = false;
  // The screen the frame laid out for, before the events that were aimed at it.
  const float width = engine_->screen().widthPixels(), height = engine_->screen().heightPixels();
  if (width != screenWidth_ || height != screenHeight_) {
    screenWidth_ = width;
    screenHeight_ = height;
    file_ << at << "screen " << exactText(width) << " " << exactText(height) << "\n";
    wrote = true;
  }
  for (const std::string& line : pending_) file_ << at << line << "\n";
  wrote = wrote || !pending_.empty();
  pending_.clear();

  const float seconds = clock.deltaTime();
  if (!framesDiffer_ && seconds == nominalSeconds_) {
    ++nominalFrames_;
  } else {
    if (!framesDiffer_) {
      framesDiffer_ = true;
      if (nominalFrames_ > 0) frameRuns_.push_back({nominalSeconds_, nominalFrames_});
    }
    if (!frameRuns_.empty() && frameRuns_.back().seconds == seconds) ++frameRuns_.back().count;
    else frameRuns_.push_back({seconds, 1});
    if (frameRuns_.size() >= FramesPerLine) {
      writeFrameTimes();
      wrote = true;
    }
  }
  if (wrote) file_.flush();
}

void InputRecorder::writeFrameTimes() {
  if (frameRuns_.empty()) return;
  file_ << exactText(engine_->clock().gameTime()) << " frames";
  for (const FrameRun& run : frameRuns_) {
    file_ << " " << exactText(run.seconds);
    if (run.count > 1) file_ << "*" << run.count;
  }
  file_ << "\n";
  frameRuns_.clear();
}

bool InputRecorder::close(std::string* error) {
  if (closed_) return true;
  closed_ = true;
  if (engine_) {
    engine_->pointer().setListener(nullptr);
    // Input reported after the last frame reached no frame: it is not part of the run.
    pending_.clear();
    writeFrameTimes();
  }
  file_.flush();
  const bool good = static_cast<bool>(file_);
  file_.close();
  if (!good && error) *error = "could not write all of \"" + path_ + "\"";
  return good;
}

void InputRecorder::keyPressed(KeyAction action) {
  if (const char* word = keyScriptWord(action)) add(std::string("key ") + word);
}

void InputRecorder::swipe(const std::string& direction) { add("swipe " + direction); }

void InputRecorder::swipeCancelled() { add("swipe-cancel"); }

void InputRecorder::contactReported(int contactId, bool down, Vec2 screenPosition) {
  // The engine's rule for the primary pointer (pointer_input.h), kept here so that only its
  // reports are written: one contact that goes down while none is held.
  const auto it = std::find(held_.begin(), held_.end(), contactId);
  if (down) {
    if (it == held_.end()) {
      held_.push_back(contactId);
      if (primary_ == NoContact) {
        primary_ = contactId;
        lastPosition_ = screenPosition;
        add("down " + pixels(screenPosition.x) + " " + pixels(screenPosition.y));
        return;
      }
    }
    if (contactId == primary_) {
      lastPosition_ = screenPosition;
      add("move " + pixels(screenPosition.x) + " " + pixels(screenPosition.y));
    }
    return;
  }
  if (it == held_.end()) return;  // a hovering mouse, or a contact lifted twice: no effect
  held_.erase(it);
  if (contactId != primary_) return;
  primary_ = NoContact;
  // A script's "up" lifts where the pointer last was; a lift elsewhere moves there first.
  if (screenPosition.x != lastPosition_.x || screenPosition.y != lastPosition_.y)
    add("move " + pixels(screenPosition.x) + " " + pixels(screenPosition.y));
  lastPosition_ = screenPosition;
  add("up");
}

void InputRecorder::keysMouseXReported(float value) {
  if (value == keysMouseX_) return;
  keysMouseX_ = value;
  add("steer " + exactText(value));
}

}  // namespace sr

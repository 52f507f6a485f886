#pragma once
// InputRecorder: writes every input of a run as an input script (--record FILE) that --input
// plays back to the same end, bit for bit. It listens on the engine's pointer, so whatever
// reported a contact (a person's mouse or finger in the window, a script, the autoplayer) is
// heard alike; backends and the script player add what does not pass the pointer: keys that
// press buttons and scripted swipes.
//
// The script it writes: header lines first (seed, theme, frame-time, screen), then one line
// per event at the end time of the frame whose input stage took it, so the replay hands it
// to the same frame. Only the primary pointer is written (down, move, up): it is all the game
// reads of the contacts. Positions are exact screen pixels ("540px"). Frames of another
// length than the header's frame time (a window at the real frame time) are written as
// "frames" lines, each value a frame's counted time, repeats as V*N.
//
// Lines go to the file as each frame ends and the file is flushed after every frame that
// wrote one, so a run that is killed loses at most its last frame's input; the frame times
// still held (at most FramesPerLine runs of equal times) are written when the recorder closes.

#include "engine/input/pointer_input.h"
#include "platform/input/key_action.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sr {

class Engine;

class InputRecorder final : public PointerInput::Listener {
 public:
  static constexpr std::size_t FramesPerLine = 32;

  struct Header {
    std::uint64_t seed = 1;
    std::string theme;           // the theme's name, as a script's header reads it
    float frameSeconds = 1.0f / 60.0f;
  };

  // Creates (or empties) the file at `path`: nullptr with `error` ("cannot write ...") when it
  // cannot be.
  static std::unique_ptr<InputRecorder> create(const std::string& path, std::string* error);
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  // Stops listening and closes the file (close()).
  ~InputRecorder() override;

  // Writes the header (with the engine's screen size now) and listens on its pointer from here on.
  void start(Engine& engine, const Header& header);
  // After every call of the runner's frame: writes what the frame took at its end time. A call
  // in which no frame ran (a paused window) writes nothing.
  void afterFrame();
  // Writes the frame times still held, stops listening and flushes. False when a write failed
  // (a full disk), with `error` saying so; the recorder is closed either way.
  bool close(std::string* error);

  // ---- between frames, from those that press without the pointer
  void keyPressed(KeyAction action);
  void swipe(const std::string& direction);  // Left, Right, Up, Down
  void swipeCancelled();

  // ---- PointerInput::Listener
  void contactReported(int contactId, bool down, Vec2 screenPosition) override;
  void keysMouseXReported(float value) override;

 private:
  InputRecorder(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}
  void add(std::string line);
  void writeFrameTimes();

  struct FrameRun {
    float seconds;
    std::uint64_t count;
  };

  std::string path_;
  std::ofstream file_;
  Engine* engine_ = nullptr;
  float nominalSeconds_ = 0;
  std::uint64_t framesSeen_ = 0;
  // Lines waiting for the end of the frame that takes them: events between frames belong to
  // the next one.
  std::vector<std::string> pending_;
  // Frame times: nominal ones are only counted until a frame differs; then every frame is kept
  // as runs of equal times until a line is full.
  std::uint64_t nominalFrames_ = 0;
  bool framesDiffer_ = false;
  std::vector<FrameRun> frameRuns_;
  // The primary pointer as the engine picks it, and what was last written of it.
  std::vector<int> held_;
  int primary_ = -2;
  Vec2 lastPosition_;
  float keysMouseX_ = 0;
  float screenWidth_ = 0, screenHeight_ = 0;
  bool closed_ = false;
};

// The shortest decimal text that reads back to exactly `value`: "0.0166666675", "540".
std::string exactText(float value);
std::string exactText(double value);

}  // namespace sr

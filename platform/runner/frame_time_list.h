#pragma once
// FrameTimeList: the counted time of every frame of a recorded run, as runs of equal times,
// so the replay gives each frame the time it had. Frames past the list take the run's fixed
// frame time.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sr {

class FrameTimeList {
 public:
  // `count` more frames of `seconds` each (count 0 adds nothing).
  void add(float seconds, std::uint64_t count) {
    if (count == 0) return;
    if (!runs_.empty() && runs_.back().seconds == seconds) runs_.back().endFrame += count;
    else runs_.push_back({seconds, frameCount() + count});
  }
  bool empty() const { return runs_.empty(); }
  std::uint64_t frameCount() const { return runs_.empty() ? 0 : runs_.back().endFrame; }
  // The time of frame `index` (from 0: the run's first frame), or `otherwise` past the list.
  float at(std::uint64_t index, float otherwise) const {
    auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                [](std::uint64_t i, const Run& r) { return i < r.endFrame; });
    return run == runs_.end() ? otherwise : run->seconds;
  }

 private:
  struct Run {
    float seconds;
    std::uint64_t endFrame;  // one past this run's last frame
  };
  std::vector<Run> runs_;
};

}  // namespace sr

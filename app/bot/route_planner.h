#pragma once
// RoutePlanner: what the autoplayer decides while the character runs: the line across the
// track for the next few seconds. The time ahead is cut into short steps and the track's
// width into lanes; a route moves at most one lane a step (about as fast as the steering
// turns). A lane in a step is closed where a lethal part will stand when the character gets
// there (moving parts where their motion takes them); a closed colour wall is closed unless
// the route has first run over the button of the colour the wall shows. Among the open
// routes the planner takes the cheapest: a door is worth much, a gem a little, moving
// costs a little. Where an encounter will freeze the steering a route keeps its lane, so
// the line is taken before the group is met. A route through nothing open does not exist; the planner then says so.

#include "app/bot/track_view.h"

#include <optional>
#include <vector>

namespace sr::app::bot {

struct PlanSettings {
  float stepSeconds = 0.05f;
  int steps = 60;            // three seconds ahead
  float laneWidth = 0.25f;   // one lane a step: 5 m/s across, well within what the steering does
  float halfWidth = 6.5f;    // the steering reaches 7 m either side; lanes stop short of it
  float runnerRadius = 0.35f;
  float runnerHeight = 1.8f;
  float margin = 0.35f;      // room kept from anything lethal
  float doorReward = 30;
  float gemReward = 3;
  float buttonReward = 5;
  float moveCost = 0.05f;
  // An encounter freezes the steering from the near end of its group's volume until the
  // signs are answered: about this far at the slowed pace.
  float encounterMetres = 8;
};

class RoutePlanner {
 public:
  explicit RoutePlanner(PlanSettings settings = {}) : settings_(settings) {}

  // Where the character should be `lookAheadSteps` steps from now, or nothing when every
  // route ahead runs into something lethal. `now`: the game time; frames of `frameSeconds`.
  std::optional<float> plan(const TrackView& view, double now, float frameSeconds, int lookAheadSteps);

  const PlanSettings& settings() const { return settings_; }

 private:
  int laneCount() const;
  float laneX(int lane) const;

  PlanSettings settings_;
  // Scratch, kept from frame to frame so planning allocates nothing once warm.
  std::vector<unsigned char> frozen_;  // per step: the steering is frozen
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<unsigned char> closed_;
  std::vector<float> gain_;
  std::vector<unsigned char> opens_;
};

}  // namespace sr::app::bot

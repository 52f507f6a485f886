/*
 * Searches a grid of time steps and lanes for the cheapest route past what the track view reports.
 * The per-cell tables are filled first: what is closed, what earns a reward, where a button opens
 * the wall ahead. The search then carries the lowest cost forward step by step, noting where each
 * state came from, and walks back from the best end state to the lane wanted a few steps ahead. It
 * reads the tables as it goes, so they must be complete before it starts.
 */
#include "app/bot/route_planner.h"

#include "engine/physics/collider.h"
#include "game/combat/door.h"
#include "game/track/gem.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sr::app::bot {
namespace {

constexpr float Unreached = std::numeric_limits<float>::infinity();
// What closes a lane in a step: nothing, a lethal part, or the panel of the colour wall ahead
// (open once the route has run over its button).
constexpr unsigned char Open = 0, Lethal = 1, WallPanel = 2;

}  // namespace

// Both edges carry a lane, hence the extra one: 2 * 6.5 / 0.25 = 52 gaps give 53 lanes, with lane
// 26 at x = 0.
int RoutePlanner::laneCount() const {
  return 1 + static_cast<int>(std::lround(2 * settings_.halfWidth / settings_.laneWidth));
}

float RoutePlanner::laneX(int lane) const { return -settings_.halfWidth + settings_.laneWidth * static_cast<float>(lane); }

std::optional<float> RoutePlanner::plan(const TrackView& view, double now, float frameSeconds, int lookAheadSteps) {
  const Runner& runner = view.runner();
  if (!runner.present) return std::nullopt;
  const PlanSettings& s = settings_;
  const int lanes = laneCount();
  const int steps = s.steps;
  const float speed = std::max(runner.forwardSpeed, 0.0f);
  const float reach = s.runnerRadius + s.margin;
  auto zAt = [&](int step) { return runner.z + speed * s.stepSeconds * static_cast<float>(step); };

  // The closed colour wall ahead that the route must open.
  const game::Wall* wallAhead = nullptr;
  int wallColour = -1;
  float wallZ = std::numeric_limits<float>::max();
  for (const WallSeen& seen : view.walls()) {
    const game::Wall* wall = seen.wall.get();
    const Object* panel = wall ? wall->wallObject.get() : nullptr;
    const Collider* panelCollider = panel ? panel->get<Collider>() : nullptr;
    if (!panelCollider || !panelCollider->takesPart()) continue;
    const float z = panel->position().z;
    // Keeps the nearest panel that still takes part in collisions; one up to a metre behind the
    // runner still counts, as the body may not be past it.
    if (z < runner.z - 1 || z >= wallZ) continue;
    wallAhead = wall;
    wallZ = z;
    wallColour = TrackView::colourShown(*wall);
  }

  const std::size_t cells = static_cast<std::size_t>(steps) * static_cast<std::size_t>(lanes);
  // assign clears the last plan's values but keeps the vectors' capacity.
  frozen_.assign(static_cast<std::size_t>(steps), 0);
  closed_.assign(cells, Open);
  gain_.assign(cells, 0);
  opens_.assign(cells, 0);
  auto cell = [&](int step, int lane) { return static_cast<std::size_t>(step) * static_cast<std::size_t>(lanes) + static_cast<std::size_t>(lane); };
  // Lanes whose runner (x +- half) overlaps [lo, hi] across the track.
  auto lanesWithin = [&](float lo, float hi, auto&& mark) {
    for (int lane = 0; lane < lanes; ++lane)
      if (laneX(lane) >= lo && laneX(lane) <= hi) mark(lane);
  };

  for (int step = 0; step < steps; ++step) {
    // The stretch of track covered during this step: at 10 m/s, 0.05 s makes it 0.5 m long.
    const float zA = zAt(step), zB = zAt(step + 1);
    for (float nearEnd : view.encountersAhead())
      if (zB >= nearEnd - s.runnerRadius && zA <= nearEnd + s.encounterMetres) frozen_[static_cast<std::size_t>(step)] = 1;
    // A moving part is tested where it stands at the start and at the end of the step, and closes
    // a lane if either position is too near.
    const double times[2] = {now + s.stepSeconds * step, now + s.stepSeconds * (step + 1)};
    for (const Hazard& hazard : view.hazards()) {
      for (double at : times) {
        WorldShape shape;
        if (!TrackView::forecast(hazard, now, at, frameSeconds, &shape)) break;
        const Aabb box = shape.bounds();
        if (box.max.z < zA - reach || box.min.z > zB + reach) continue;
        if (box.max.y < 0 || box.min.y > s.runnerHeight) continue;
        const unsigned char kind = hazard.wall.get() && hazard.wall.get() == wallAhead ? WallPanel : Lethal;
        // Keeps the points along the step less than 0.4 m apart: 0.5 m gives 3 intervals. The
        // added 1 also prevents a division by zero when the runner stands still.
        const int samples = 1 + static_cast<int>(std::ceil((zB - zA) / 0.4f));
        for (int lane = 0; lane < lanes; ++lane) {
          const float x = laneX(lane);
          if (box.max.x < x - reach || box.min.x > x + reach) continue;
          unsigned char& c = closed_[cell(step, lane)];
          // Lethal is the highest value, so no later hazard can change this cell.
          if (c == Lethal) continue;
          bool hit = false;
          for (int i = 0; i <= samples && !hit; ++i) {
            const float z = zA + (zB - zA) * static_cast<float>(i) / static_cast<float>(samples);
            // Three heights stand in for the body, each tested as a sphere of radius reach.
            for (float y : {0.35f, 0.9f, 1.45f}) {
              const Vec3 p{x, y, z};
              if ((p - shape.closestPoint(p)).length() < reach) {
                hit = true;
                break;
              }
            }
          }
          if (hit) c = std::max(c, kind);
        }
      }
    }
    for (const ComponentHandle<game::Gem>& handle : view.gems()) {
      const game::Gem* gem = handle.get();
      const Collider* collider = gem ? gem->_collider.get() : nullptr;
      if (!collider || gem->collected() || !collider->takesPart()) continue;
      const Vec3 g = gem->object().position();
      // The half-open range puts a gem on a boundary into one step only, so its reward is not
      // counted twice.
      if (g.z < zA || g.z >= zB) continue;
      lanesWithin(g.x - 0.8f, g.x + 0.8f, [&](int lane) { gain_[cell(step, lane)] += s.gemReward; });
    }
    for (const ComponentHandle<game::Door>& handle : view.doors()) {
      const game::Door* door = handle.get();
      if (!door) continue;
      for (const ComponentHandle<Collider>& c : door->colliders()) {
        const Collider* collider = c.get();
        if (!collider || !collider->takesPart()) continue;
        const Aabb box = collider->bounds();
        const float z = box.centre().z;
        if (z < zA || z >= zB) continue;
        // Lanes within half a metre of the door's sides earn nothing, which draws the route
        // towards its middle.
        lanesWithin(box.min.x + 0.5f, box.max.x - 0.5f, [&](int lane) { gain_[cell(step, lane)] += s.doorReward; });
      }
    }
    for (const WallSeen& seen : view.walls()) {
      const game::Wall* wall = seen.wall.get();
      if (!wall || wall->opened) continue;
      const int colour = wall == wallAhead ? wallColour : TrackView::colourShown(*wall);
      for (const WallButtonSeen& b : seen.buttons) {
        const game::WallButton* button = b.button.get();
        const Collider* collider = button ? button->object().get<Collider>() : nullptr;
        if (!collider || b.colour != colour || !collider->takesPart()) continue;
        // Any step that runs over the button presses it: the character's reach counts, less
        // the margin.
        const Aabb box = collider->bounds();
        const float overlap = s.runnerRadius - s.margin;
        if (box.max.z + overlap < zA || box.min.z - overlap > zB) continue;
        // A button may span several steps: each of them can open the wall, but only the one
        // holding its centre pays the reward.
        const bool centreHere = box.centre().z >= zA && box.centre().z < zB;
        lanesWithin(box.min.x - overlap, box.max.x + overlap, [&](int lane) {
          if (wall == wallAhead) opens_[cell(step, lane)] = 1;
          if (centreHere) gain_[cell(step, lane)] += s.buttonReward;
        });
      }
    }
  }

  // Routes: (step, lane, opened) states, one lane at most from one step to the next.
  const std::size_t states = static_cast<std::size_t>(steps + 1) * static_cast<std::size_t>(lanes) * 2;
  cost_.assign(states, Unreached);
  from_.assign(states, -1);
  auto state = [&](int step, int lane, int opened) {
    return (static_cast<std::size_t>(step) * static_cast<std::size_t>(lanes) + static_cast<std::size_t>(lane)) * 2 +
           static_cast<std::size_t>(opened);
  };
  // The nearest lane, clamped to the grid: x = 1.1 gives 7.6 / 0.25 = 30.4, so lane 30 at x = 1.0.
  const int startLane = std::clamp(static_cast<int>(std::lround((runner.x + s.halfWidth) / s.laneWidth)), 0, lanes - 1);
  // With no closed wall ahead the route starts as already opened.
  cost_[state(0, startLane, wallAhead ? 0 : 1)] = 0;
  int deepest = 0;
  for (int step = 0; step < steps; ++step) {
    bool any = false;
    for (int lane = 0; lane < lanes; ++lane)
      for (int opened = 0; opened < 2; ++opened) {
        const float here = cost_[state(step, lane, opened)];
        if (here == Unreached) continue;
        const int spread = frozen_[static_cast<std::size_t>(step)] ? 0 : 1;
        for (int to = std::max(0, lane - spread); to <= std::min(lanes - 1, lane + spread); ++to) {
          const int nowOpen = opened || opens_[cell(step, to)] || opens_[cell(step, lane)];
          // Both the lane left and the lane entered must be passable, so a route cannot cut the
          // corner of a closed cell.
          const unsigned char c = std::max(closed_[cell(step, to)], closed_[cell(step, lane)]);
          if (c == Lethal || (c == WallPanel && !nowOpen)) continue;
          // A move costs more the later it comes: of two routes to the same place the bot
          // takes the one that gets there early, with time to spare for the steering's lag.
          const float moveCost = s.moveCost * (1 + static_cast<float>(step) / 10);
          // Rewards are subtracted, so costs can be negative; that is harmless because states only
          // lead to the next step and cannot form a cycle. A one-lane move costs 0.05 at step 0
          // and 0.15 at step 20. The last term slightly favours the middle of the track.
          const float next = here + moveCost * static_cast<float>(std::abs(to - lane)) - gain_[cell(step, to)] +
                             0.002f * std::fabs(laneX(to));
          const std::size_t target = state(step + 1, to, nowOpen);
          if (next < cost_[target]) {
            cost_[target] = next;
            from_[target] = static_cast<int>(state(step, lane, opened));
            any = true;
          }
        }
      }
    // No state reached the next step, so deepest stays at the last step some route gets to.
    if (!any) break;
    deepest = step + 1;
  }
  // The best route that gets furthest; a route that cannot go all the way at least goes
  // as far as it can.
  std::size_t best = states;
  for (int lane = 0; lane < lanes; ++lane)
    for (int opened = 0; opened < 2; ++opened) {
      const std::size_t st = state(deepest, lane, opened);
      if (cost_[st] != Unreached && (best == states || cost_[st] < cost_[best])) best = st;
    }
  // Gives up only when not even the first step can be made; a route blocked later still yields a
  // lane.
  if (best == states || deepest == 0) return std::nullopt;
  const int wanted = std::min(lookAheadSteps, deepest);
  std::size_t at = best;
  // Follows the predecessors back: with deepest 60 and wanted 3, that is 57 hops.
  for (int step = deepest; step > wanted; --step) at = static_cast<std::size_t>(from_[at]);
  // Undoes the state index: halving drops the opened flag and the remainder drops the step. With
  // 53 lanes, step 3, lane 30, opened is 379; 379 / 2 = 189, and 189 % 53 = 30.
  const int lane = static_cast<int>((at / 2) % static_cast<std::size_t>(lanes));
  return laneX(lane);
}

}  // namespace sr::app::bot

// Plans the car's way from a pose to the bay: Reeds-Shepp curves (arcs at one turning radius and
// straight lines, driven forward or in reverse) found by OMPL's bidirectional RRT and then
// shortened, so every move is one a car can drive and every pose on it keeps the footprint,
// grown by a margin, off every obstacle and on the lot.
//
// Several searches run from fixed seeds, each stopping after a fixed number of pose checks (so a
// request plans the same path on any machine), and the cheapest path wins, where each change of
// direction costs as much as kCuspCost metres of driving (stopping, shifting and pulling away).
// When nothing fits with the widest margin the planner narrows the margin step by step and then
// tightens the turning radius toward the car's own, so tight bays still get a path, and says
// which margin and radius it used.
//
// A stop token cancels a plan at the search's next iteration (autodrive/plan_worker.h plans on a
// thread of its own); a plan not cancelled is the same with or without one.
//
// The path comes back as points every kPathStep metres along the rear axle's middle, each with the
// direction of travel and the curvature the steering must hold there.
#pragma once
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "autodrive/parking_problem.h"

namespace bl::autodrive {

inline constexpr float kPathStep = 0.05f;  // m between path points
inline constexpr float kCuspCost = 6.f;    // m of driving one change of direction is worth

struct PathPoint {
  Pose2 axle;             // the rear axle's middle
  float curvature = 0.f;  // 1/m, positive turning left (heading rising with forward travel)
  int direction = 1;      // +1 forward, -1 reverse
  float s = 0.f;          // metres travelled from the path's start
};

struct DrivePath {
  std::vector<PathPoint> points;
  float length = 0.f;  // m
  int cusps = 0;       // changes of direction
  float margin = 0.f;  // the clearance it keeps, m
  float turn_radius = 0.f;
  float cost() const { return length + kCuspCost * float(cusps); }
  bool empty() const { return points.size() < 2; }
};

struct PlanOptions {
  // Clearances tried, widest first; the widest that the start and the bay allow comes first.
  std::vector<float> margins{0.3f, 0.22f, 0.15f, 0.1f, 0.06f, 0.03f};
  // Turning radii tried, as multiples of the car's tightest: a wider one leaves the steering room
  // to correct.
  std::vector<float> radius_factors{1.25f, 1.1f};
  int searches = 3;                 // per margin and radius once one has succeeded
  long checks_per_search = 100000;  // pose checks before a search gives up (about a tenth of a second);
                                    // a second pass, when nothing fits, allows four times as many
  std::uint32_t seed = 1;
};

struct PlanResult {
  DrivePath path;
  std::string why;  // when no path was found: what stood in the way
  int searches = 0;
  double seconds = 0.0;
  bool cancelled = false;  // stopped through the stop token before it was done
  bool found() const { return !path.empty(); }
};

// A path from the car's centre pose `from` into the middle of the bay, facing either way.
PlanResult plan_to_bay(const ParkingProblem& problem, const Pose2& from, const PlanOptions& options = {},
                       std::stop_token stop = {});

}  // namespace bl::autodrive

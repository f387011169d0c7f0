#include "autodrive/path_planner.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include <ompl/base/goals/GoalStates.h>
#include <ompl/base/spaces/ReedsSheppStateSpace.h>
#include <ompl/geometric/PathSimplifier.h>
#include <ompl/geometric/SimpleSetup.h>
#include <ompl/geometric/planners/rrt/RRTConnect.h>
#include <ompl/util/Console.h>
#include <ompl/util/RandomNumbers.h>

namespace bl::autodrive {

namespace ob = ompl::base;
namespace og = ompl::geometric;
using RS = ob::ReedsSheppStateSpace;

namespace {

// OMPL's random numbers come from one process-wide seed, set before its first generator: the
// same requests in the same order then give the same paths.
void prepare_ompl(std::uint32_t seed) {
  static const bool ready = [seed] {
    ompl::msg::setLogLevel(ompl::msg::LOG_ERROR);
    ompl::RNG::setSeed(seed);
    return true;
  }();
  (void)ready;
}

Pose2 pose_of(const ob::State* s) {
  const auto* se2 = s->as<ob::SE2StateSpace::StateType>();
  return {{float(se2->getX()), float(se2->getY())}, float(se2->getYaw())};
}

void set_state(ob::State* s, const Pose2& p) {
  auto* se2 = s->as<ob::SE2StateSpace::StateType>();
  se2->setXY(p.p.x, p.p.y);
  se2->setYaw(p.heading);
}

// Appends one Reeds-Shepp piece (from `a` along `rs`) to `out` as points every kPathStep metres.
void append_piece(const Pose2& a, const RS::ReedsSheppPath& rs, float radius, DrivePath& out) {
  Pose2 at = a;
  for (int i = 0; i < 5; ++i) {
    const RS::ReedsSheppPathSegmentType type = rs.type_[i];
    const float length = float(rs.length_[i]) * radius;  // signed: negative is reverse
    if (type == RS::RS_NOP || std::abs(length) < 1e-4f) continue;
    const int direction = length < 0.f ? -1 : 1;
    const float curvature = type == RS::RS_LEFT ? 1.f / radius : type == RS::RS_RIGHT ? -1.f / radius : 0.f;
    const int steps = std::max(1, int(std::ceil(std::abs(length) / kPathStep)));
    const Pose2 from = at;
    for (int k = 1; k <= steps; ++k) {
      const float v = length * float(k) / float(steps);  // signed distance from the segment's start
      Pose2 p = from;
      if (curvature == 0.f) {
        p.p += from.direction() * v;
      } else {
        // Along a circle: the heading turns by v * curvature.
        const float turn = v * curvature;
        const float r = 1.f / curvature;
        p.p.x += r * (std::sin(from.heading + turn) - std::sin(from.heading));
        p.p.y += r * (-std::cos(from.heading + turn) + std::cos(from.heading));
        p.heading = angle_difference(from.heading + turn, 0.f);
      }
      if (!out.points.empty()) {
        const PathPoint& last = out.points.back();
        if (last.direction != direction) ++out.cusps;
        out.length += std::abs(length) / float(steps);
      }
      out.points.push_back({p, curvature, direction, out.length});
    }
    at = out.points.back().axle;
  }
}

struct Attempt {
  float margin;
  float radius;
};

std::optional<DrivePath> search(const ParkingProblem& problem, const Pose2& from, const Attempt& a, double seconds) {
  auto space = std::make_shared<RS>(a.radius);
  ob::RealVectorBounds bounds(2);
  bounds.setLow(0, problem.lot_min.x);
  bounds.setLow(1, problem.lot_min.y);
  bounds.setHigh(0, problem.lot_max.x);
  bounds.setHigh(1, problem.lot_max.y);
  space->setBounds(bounds);

  og::SimpleSetup setup(space);
  const ob::SpaceInformationPtr& si = setup.getSpaceInformation();
  const CarShape& car = problem.car;
  setup.setStateValidityChecker([&problem, &car, margin = a.margin](const ob::State* s) {
    return pose_is_clear(problem, car.centre_pose(pose_of(s)), margin);
  });
  si->setMotionValidator(std::make_shared<ob::ReedsSheppMotionValidator>(si));
  si->setStateValidityCheckingResolution(0.03 / space->getMaximumExtent());

  ob::ScopedState<> start(space);
  set_state(start.get(), car.axle_pose(from));
  setup.setStartState(start);
  auto goals = std::make_shared<ob::GoalStates>(si);
  for (const Pose2& bay : bay_poses(problem)) {
    if (!pose_is_clear(problem, bay, a.margin)) continue;
    ob::ScopedState<> g(space);
    set_state(g.get(), car.axle_pose(bay));
    goals->addState(g);
  }
  if (!goals->hasStates()) return std::nullopt;
  setup.setGoal(goals);
  setup.setPlanner(std::make_shared<og::RRTConnect>(si));
  setup.setup();
  if (setup.solve(seconds) != ob::PlannerStatus::EXACT_SOLUTION) return std::nullopt;

  og::PathGeometric& states = setup.getSolutionPath();
  og::PathSimplifier simplifier(si);
  simplifier.simplifyMax(states);
  if (!setup.haveExactSolutionPath()) return std::nullopt;

  DrivePath path;
  path.margin = a.margin;
  path.turn_radius = a.radius;
  path.points.push_back({pose_of(states.getState(0)), 0.f, 1, 0.f});
  for (std::size_t i = 0; i + 1 < states.getStateCount(); ++i)
    append_piece(pose_of(states.getState(i)), space->reedsShepp(states.getState(i), states.getState(i + 1)), a.radius,
                 path);
  if (path.points.size() < 2) return std::nullopt;
  // The first point takes the direction and curvature of the way out of it.
  path.points[0].direction = path.points[1].direction;
  path.points[0].curvature = path.points[1].curvature;
  return path;
}

}  // namespace

PlanResult plan_to_bay(const ParkingProblem& problem, const Pose2& from, const PlanOptions& options) {
  prepare_ompl(options.seed);
  const auto began = std::chrono::steady_clock::now();
  PlanResult result;
  const float tightest = problem.car.min_turn_radius();
  bool start_clear = false, bay_clear = false;
  for (float margin : options.margins) {
    if (!pose_is_clear(problem, from, margin)) continue;
    start_clear = true;
    const auto bays = bay_poses(problem);
    if (!pose_is_clear(problem, bays[0], margin) && !pose_is_clear(problem, bays[1], margin)) continue;
    bay_clear = true;
    for (float factor : options.radius_factors) {
      const Attempt attempt{margin, tightest * factor};
      std::optional<DrivePath> best;
      for (int k = 0; k < options.searches; ++k) {
        ++result.searches;
        std::optional<DrivePath> found = search(problem, from, attempt, options.seconds_per_search);
        if (!found) {
          if (!best) break;  // the first search failed: a narrower margin or radius comes next
          continue;
        }
        if (!best || found->cost() < best->cost()) best = std::move(found);
      }
      if (best) {
        result.path = std::move(*best);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return result;
      }
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!start_clear)
    result.why = "the car stands against an obstacle or off the lot";
  else if (!bay_clear)
    result.why = "the car does not fit in the bay";
  else
    result.why = "no way into the bay that keeps clear of the obstacles";
  return result;
}

}  // namespace bl::autodrive

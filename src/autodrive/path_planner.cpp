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
#include <ompl/datastructures/NearestNeighborsSqrtApprox.h>
#include <ompl/util/Console.h>
#include <ompl/util/RandomNumbers.h>

namespace bl::autodrive {

namespace ob = ompl::base;
namespace og = ompl::geometric;
using RS = ob::ReedsSheppStateSpace;

namespace {

constexpr double kCheckSpacing = 0.06;  // m between the poses a search checks along a move

// Every search draws from generators seeded by its own seed, never from OMPL's process-wide
// sequence, and stops after a number of pose checks rather than a time: the same request gives the
// same path on any machine, whatever was planned before it.
void quiet_ompl() {
  static const bool quiet = [] {
    ompl::msg::setLogLevel(ompl::msg::LOG_ERROR);
    return true;
  }();
  (void)quiet;
}

// Uniform poses on the lot; near and Gaussian samples around a pose.
class SeededSampler final : public ob::StateSampler {
 public:
  SeededSampler(const ob::StateSpace* space, std::uint32_t seed) : ob::StateSampler(space) { rng_.setLocalSeed(seed); }
  void sampleUniform(ob::State* state) override {
    const auto& b = space_->as<ob::SE2StateSpace>()->getBounds();
    auto* s = state->as<ob::SE2StateSpace::StateType>();
    s->setXY(rng_.uniformReal(b.low[0], b.high[0]), rng_.uniformReal(b.low[1], b.high[1]));
    s->setYaw(rng_.uniformReal(-M_PI, M_PI));
  }
  void sampleUniformNear(ob::State* state, const ob::State* near, double distance) override {
    const auto* n = near->as<ob::SE2StateSpace::StateType>();
    auto* s = state->as<ob::SE2StateSpace::StateType>();
    s->setXY(n->getX() + rng_.uniformReal(-distance, distance), n->getY() + rng_.uniformReal(-distance, distance));
    s->setYaw(n->getYaw() + rng_.uniformReal(-distance, distance));
    space_->enforceBounds(state);
  }
  void sampleGaussian(ob::State* state, const ob::State* mean, double deviation) override {
    const auto* m = mean->as<ob::SE2StateSpace::StateType>();
    auto* s = state->as<ob::SE2StateSpace::StateType>();
    s->setXY(rng_.gaussian(m->getX(), deviation), rng_.gaussian(m->getY(), deviation));
    s->setYaw(rng_.gaussian(m->getYaw(), deviation));
    space_->enforceBounds(state);
  }
};

// The search's trees need many distances; the exact Reeds-Shepp length costs dozens of sines and
// arc tangents each. The trees use a cheap stand-in (straight-line distance plus the heading
// change at the turning radius), while moves are still Reeds-Shepp curves and the path is
// shortened against the exact length.
class SearchSpace final : public RS {
 public:
  explicit SearchSpace(double radius) : RS(radius) {}
  double distance(const ob::State* a, const ob::State* b) const override {
    const auto* p = a->as<StateType>();
    const auto* q = b->as<StateType>();
    const double dx = p->getX() - q->getX(), dy = p->getY() - q->getY();
    const double turn = std::abs(std::remainder(p->getYaw() - q->getYaw(), 2.0 * M_PI)) * rho_;
    return std::sqrt(dx * dx + dy * dy + turn * turn);
  }
};

class SeededRRTConnect final : public og::RRTConnect {
 public:
  SeededRRTConnect(const ob::SpaceInformationPtr& si, std::uint32_t seed) : og::RRTConnect(si) {
    rng_.setLocalSeed(seed);
    setNearestNeighbors<ompl::NearestNeighborsSqrtApprox>();
  }
};

class SeededSimplifier final : public og::PathSimplifier {
 public:
  SeededSimplifier(const ob::SpaceInformationPtr& si, std::uint32_t seed) : og::PathSimplifier(si) {
    rng_.setLocalSeed(seed);
  }
};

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
  std::uint32_t seed;
  long checks;  // pose checks the search may make
};

ob::SpaceInformationPtr exact_space(const ParkingProblem& problem, const Attempt& a, const ob::StateValidityCheckerFn& valid) {
  auto space = std::make_shared<RS>(a.radius);
  ob::RealVectorBounds bounds(2);
  bounds.setLow(0, problem.lot_min.x);
  bounds.setLow(1, problem.lot_min.y);
  bounds.setHigh(0, problem.lot_max.x);
  bounds.setHigh(1, problem.lot_max.y);
  space->setBounds(bounds);
  space->setStateSamplerAllocator(
      [seed = a.seed](const ob::StateSpace* s) { return std::make_shared<SeededSampler>(s, seed * 2654435761u + 3u); });
  auto si = std::make_shared<ob::SpaceInformation>(space);
  si->setStateValidityChecker(valid);
  si->setMotionValidator(std::make_shared<ob::ReedsSheppMotionValidator>(si));
  si->setStateValidityCheckingResolution(kCheckSpacing / space->getMaximumExtent());
  si->setup();
  return si;
}

std::optional<DrivePath> search(const ParkingProblem& problem, const Pose2& from, const Attempt& a,
                                const std::stop_token& stop) {
  auto space = std::make_shared<SearchSpace>(a.radius);
  space->setStateSamplerAllocator(
      [seed = a.seed](const ob::StateSpace* s) { return std::make_shared<SeededSampler>(s, seed * 2654435761u + 1u); });
  ob::RealVectorBounds bounds(2);
  bounds.setLow(0, problem.lot_min.x);
  bounds.setLow(1, problem.lot_min.y);
  bounds.setHigh(0, problem.lot_max.x);
  bounds.setHigh(1, problem.lot_max.y);
  space->setBounds(bounds);

  og::SimpleSetup setup(space);
  const ob::SpaceInformationPtr& si = setup.getSpaceInformation();
  const CarShape& car = problem.car;
  long checks = 0;
  const ob::StateValidityCheckerFn valid = [&problem, &car, &checks, margin = a.margin](const ob::State* s) {
    ++checks;
    return pose_is_clear(problem, car.centre_pose(pose_of(s)), margin);
  };
  setup.setStateValidityChecker(valid);
  si->setMotionValidator(std::make_shared<ob::ReedsSheppMotionValidator>(si));
  si->setStateValidityCheckingResolution(kCheckSpacing / space->getMaximumExtent());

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
  setup.setPlanner(std::make_shared<SeededRRTConnect>(si, a.seed));
  setup.setup();
  const ob::PlannerTerminationCondition budget(
      [&checks, &stop, limit = a.checks] { return checks > limit || stop.stop_requested(); });
  if (setup.solve(budget) != ob::PlannerStatus::EXACT_SOLUTION) return std::nullopt;

  // Shortened in the exact Reeds-Shepp space (the states are the same kind in both).
  const ob::SpaceInformationPtr exact = exact_space(problem, a, valid);
  og::PathGeometric states(exact);
  for (const ob::State* s : setup.getSolutionPath().getStates()) states.append(s);
  SeededSimplifier simplifier(exact, a.seed + 7u);
  // simplifyMax() with a way out: the same passes, ending early only when the plan is cancelled.
  const ob::PlannerTerminationCondition cancelled([&stop] { return stop.stop_requested(); });
  simplifier.simplify(states, cancelled);
  if (stop.stop_requested()) return std::nullopt;
  const auto* rs = exact->getStateSpace()->as<RS>();

  DrivePath path;
  path.margin = a.margin;
  path.turn_radius = a.radius;
  path.points.push_back({pose_of(states.getState(0)), 0.f, 1, 0.f});
  for (std::size_t i = 0; i + 1 < states.getStateCount(); ++i)
    append_piece(pose_of(states.getState(i)), rs->reedsShepp(states.getState(i), states.getState(i + 1)), a.radius,
                 path);
  if (path.points.size() < 2) return std::nullopt;
  // The search checked poses kCheckSpacing apart; the path as driven is checked at every point.
  for (const PathPoint& p : path.points)
    if (!pose_is_clear(problem, car.centre_pose(p.axle), a.margin * 0.9f)) return std::nullopt;
  // The first point takes the direction and curvature of the way out of it.
  path.points[0].direction = path.points[1].direction;
  path.points[0].curvature = path.points[1].curvature;
  return path;
}

}  // namespace

PlanResult plan_to_bay(const ParkingProblem& problem, const Pose2& from, const PlanOptions& options,
                       std::stop_token stop) {
  quiet_ompl();
  const auto began = std::chrono::steady_clock::now();
  PlanResult result;
  const float tightest = problem.car.min_turn_radius();
  bool start_clear = false, bay_clear = false;
  const auto bays = bay_poses(problem);
  // A first pass with the usual budget; only when nothing fits, a second with a deeper one.
  for (const long budget : {options.checks_per_search, options.checks_per_search * 4}) {
    for (float margin : options.margins) {
      if (!pose_is_clear(problem, from, margin)) continue;
      start_clear = true;
      if (!pose_is_clear(problem, bays[0], margin) && !pose_is_clear(problem, bays[1], margin)) continue;
      bay_clear = true;
      for (float factor : options.radius_factors) {
        std::optional<DrivePath> best;
        for (int k = 0; k < options.searches; ++k) {
          if (stop.stop_requested()) {
            result.cancelled = true;
            result.why = "the plan was cancelled";
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            return result;
          }
          ++result.searches;
          const Attempt attempt{margin, tightest * factor, options.seed * 7919u + std::uint32_t(k), budget};
          std::optional<DrivePath> found = search(problem, from, attempt, stop);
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
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (stop.stop_requested()) {
    // The last search may have ended on the stop rather than on its budget.
    result.cancelled = true;
    result.why = "the plan was cancelled";
  } else if (!start_clear)
    result.why = "the car stands against an obstacle or off the lot";
  else if (!bay_clear)
    result.why = "the car does not fit in the bay";
  else
    result.why = "no way into the bay that keeps clear of the obstacles";
  return result;
}

}  // namespace bl::autodrive

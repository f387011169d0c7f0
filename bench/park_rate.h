// The timing-noise park rate: how forgiving the car is of a player's timing. For a level, a plan
// of on/off key presses that parks it (keys held for so long, the lever's keys tapped between)
// is played on the real game from the level button, through the same key path as a player's
// keyboard. Its free step lengths are first tuned so that the car ends inside the bay's lines
// with room to spare; then the plan is replayed `replays` times with
// every step's length off by a normal error (sigma 0.1 s, about a person's timing), and the share
// of replays that park is the figure. The tuning itself plays the plan with a few errors of its
// own, as a player settles on a plan that works despite them.
//
// Each level has a plan of the kind a player would use: straight in (gas, let it roll, brake),
// or for the kerbside bays a reverse parallel park as a careful player drives one on the keys,
// at the idle creep with the wheels turned at a standstill (creep_moves below). The tuning finds
// the lengths; the plan's shape stays the same on any build, so two builds compare fairly.
//
// For designing plans, bench_car_feel_bench --park-path N prints the automatic driver's path for
// level N as legs, and --park-plan N LENGTHS... plays a plan's lengths as given and with errors.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_keys.h"
#include "app/level_proof.h"
#include "app/runtime.h"
#include "autodrive/path_planner.h"
#include "autodrive/player_seat.h"
#include "autodrive/scene_problem.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace park_rate {

using namespace bl;

// One step: the keys held through it (space-separated SDL names), or a lever key tapped at its
// start; `length` indexes the plan's free lengths, or is -1 for a fixed one of `seconds`.
struct Step {
  std::string hold;
  std::string tap;
  float seconds = 0.f;
  int length = -1;
};

struct Template {
  int level = 0;  // index
  std::vector<Step> steps;
  // First guesses of the free lengths: one that drives on the gas, one that lets the car creep
  // where it can (a car that cannot creep just stands there, and its tuning moves away).
  std::vector<std::vector<float>> starts;
};

// A straight drive into a bay ahead: gas, roll (or creep), brake to a stop.
inline Template straight_in(int level) {
  return {level,
          {{"", "G", 0.f}, {"Up", "", 0.f, 0}, {"", "", 0.f, 1}, {"Down", "", 1.5f}},
          {{1.5f, 1.5f}, {0.f, 9.f}}};
}

// One move of a careful plan: the lever ("G" or "R"), the steering held through it ("Left",
// "Right" or "" for straight) and the index of its free length.
struct Move {
  const char* lever;
  const char* steer;
};

// A plan as a careful keyboard player drives a tight bay: every move at the idle creep (the
// brake let go, no gas), every turn of the wheels made at a standstill on the brake and held to
// full lock, a stop on the brake between moves. Only the creeps' lengths are free; the stops and
// the turns are held long enough that a step a little long or short changes nothing, so a
// player's timing error moves the car by about the creep's speed (1.4 m/s) times that error.
inline Template creep_moves(int level, const std::vector<Move>& moves, std::vector<std::vector<float>> starts) {
  Template t{level, {}, std::move(starts)};
  std::string lever;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    const std::string steer = m.steer;
    if (m.lever != lever) {
      t.steps.push_back({"", m.lever, 0.f});
      lever = m.lever;
    }
    t.steps.push_back({steer.empty() ? "Down" : "Down " + steer, "", 2.f});  // wheels set, standing
    t.steps.push_back({steer, "", 0.f, int(i)});                              // the creep
    t.steps.push_back({steer.empty() ? "Down" : "Down " + steer, "", 1.f});  // stopped
  }
  return t;
}

// Tight Parallel's gap leaves no room to swing the nose out from the middle of the lane, so
// first a jog toward the parked cars (right lock, then left, ending nose in), then back in as
// below, and a creep forward on right lock to straighten.
inline Template careful_tight_parallel(int level) {
  return creep_moves(level,
                     {{"G", ""}, {"G", "Right"}, {"G", "Left"}, {"R", "Right"}, {"R", "Left"}, {"G", "Right"}},
                     {{19.65f, 2.04f, 1.45f, 4.4f, 3.29f, 1.94f}});
}

// A reverse parallel park into a bay on the right: creep past the bay, back in on full right
// lock until the car points at the kerb, on full left lock until it lies straight, and a short
// creep forward to centre it.
inline Template careful_parallel(int level) {
  return creep_moves(level, {{"G", ""}, {"R", "Right"}, {"R", "Left"}, {"G", ""}}, {{20.5f, 3.9f, 3.9f, 2.8f}});
}

// The plan for a level: straight in for the first nine, a parallel park for the kerbside ones.
inline Template plan_for(int level) {
  if (level < 9) return straight_in(level);
  return level == 17 ? careful_tight_parallel(level) : careful_parallel(level);
}

struct Outcome {
  bool parked = false;
  bool crashed = false;
  float margin = -9.f;  // m the worst corner of the car stands inside the bay's lines (< 0 outside)
  // Where the car ended, from the bay's middle: m along the bay and across it (to its left), and
  // degrees turned from the bay's heading.
  float along = 0.f, across = 0.f, turn_deg = 0.f;
};

class Player {
 public:
  explicit Player(std::filesystem::path base) : base_(std::move(base)) {}

  // Plays `steps` with the lengths `lengths` (and each step's own error added, when given).
  Outcome play(const Template& t, const std::vector<float>& lengths, const std::vector<float>* errors = nullptr) {
    const std::filesystem::path folder = base_ / std::to_string(runs_++);
    std::filesystem::create_directories(folder);
    Outcome out;
    {
      GameRuntime runtime({folder, 60, 1});
      std::string error;
      if (!start_level_from_button(runtime, t.level, false, proof_car_for_level(t.level), error)) {
        std::fprintf(stderr, "park rate: %s\n", error.c_str());
        return out;
      }
      // The intro: until the lever shows and the engine runs.
      for (int k = 0; k < 600 && !ready(); ++k) runtime.step();
      std::vector<std::string> held;
      for (std::size_t i = 0; i < t.steps.size() && !out.crashed; ++i) {
        const Step& s = t.steps[i];
        if (!s.tap.empty()) {
          key(runtime, s.tap, true);
          key(runtime, s.tap, false);
        }
        std::vector<std::string> want = words(s.hold);
        for (const std::string& k : held)
          if (std::find(want.begin(), want.end(), k) == want.end()) key(runtime, k, false);
        for (const std::string& k : want)
          if (std::find(held.begin(), held.end(), k) == held.end()) key(runtime, k, true);
        held = want;
        float seconds = s.length >= 0 ? lengths[std::size_t(s.length)] : s.seconds;
        if (errors && seconds > 0.f) seconds += (*errors)[i];
        const int frames = int(std::lround(std::max(0.f, seconds) * 60.f));
        for (int f = 0; f < frames && !out.crashed; ++f) {
          runtime.step();
          out.crashed = active(runtime, "Canvas/LevelFailedPanel");
        }
      }
      for (const std::string& k : held) key(runtime, k, false);
      out.margin = margin(runtime, out);
      if (!out.crashed) {
        key(runtime, "P", true);
        key(runtime, "P", false);
        for (int f = 0; f < 90; ++f) runtime.step();
        out.parked = active(runtime, "Canvas/LevelCompletePanel");
      }
    }
    std::filesystem::remove_all(folder);
    return out;
  }

 private:
  static std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
  static void key(GameRuntime& runtime, const std::string& name, bool down) {
    SDL_KeyboardEvent e{};
    std::string error;
    if (key_event_named(name, down, e, error)) send_key(runtime, e);
  }
  static bool active(GameRuntime& runtime, const char* path) {
    const Object* o = runtime.engine().find_path(path);
    return o && o->active_in_hierarchy();
  }
  // The level has started when the car's engine runs and its gear lever takes input.
  static bool ready() {
    const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
    if (!car || !car->engine_running()) return false;
    for (Vantor_UIDashboardButton* c : Vantor_UIDashboardButton::enabled_controls())
      if (c->_buttonType == ControlKind::Gear && c->gear_slider() && c->gear_slider()->active_and_enabled()) return true;
    return false;
  }
  // How deep inside the bay's lines the car's worst corner stands.
  static float margin(GameRuntime& runtime, Outcome& out) {
    autodrive::ParkingProblem problem;
    std::string why;
    const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
    if (!car || !autodrive::problem_for_running_level(runtime.engine(), problem, why)) return -9.f;
    const autodrive::Pose2 pose = autodrive::ground_pose_of(*car);
    const autodrive::Rect2 foot = problem.car.footprint(pose);
    const glm::vec2 along{std::cos(problem.bay.heading), std::sin(problem.bay.heading)};
    const glm::vec2 across{-along.y, along.x};
    out.along = glm::dot(pose.p - problem.bay.centre, along);
    out.across = glm::dot(pose.p - problem.bay.centre, across);
    out.turn_deg = std::remainder(pose.heading - problem.bay.heading, 6.2831853f) * 57.29578f;
    float worst = 1e9f;
    for (const glm::vec2& q : foot.corners()) {
      const glm::vec2 d = q - problem.bay.centre;
      worst = std::min({worst, problem.bay.half_length - std::abs(glm::dot(d, along)),
                        problem.bay.half_width - std::abs(glm::dot(d, across))});
    }
    return worst;
  }

  std::filesystem::path base_;
  int runs_ = 0;
};

// A plan is tuned in two stages. First on the nominal run alone, for the deepest end in the bay
// (a crash counts far below any margin), which finds a plan that parks. Then, as a player settles
// on a plan that works for them, on its average over the nominal run and a fixed set of erring
// runs (another draw than the replays'): a run counts its margin up to kEnough (deeper is no
// better), a crash a little below the worst miss.
constexpr float kEnough = 0.3f;
inline float nominal_score(const Outcome& o) { return o.crashed ? o.margin - 10.f : o.margin; }
inline float erring_score(const Outcome& o) { return o.crashed ? -3.f : std::max(-2.5f, std::min(o.margin, kEnough)); }

inline std::vector<std::vector<float>> error_sets(std::size_t steps, int count, float sigma, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> error(0.f, sigma);
  auto sets = std::vector<std::vector<float>>(std::size_t(count), std::vector<float>(steps, 0.f));
  for (auto& set : sets)
    for (float& e : set) e = error(rng);
  return sets;
}

// Coordinate search on the free lengths (each from 0 to 40 s, a creep the length of a lot) from
// `start`, at most `budget` runs.
template <class Score>
std::vector<float> search(std::vector<float> best, Score score, int budget, int& runs, float& best_score) {
  const int first = runs;
  best_score = score(best);
  for (float step = 0.8f; step >= 0.05f; step *= 0.5f) {
    bool better = true;
    while (better && runs - first < budget) {
      better = false;
      for (std::size_t i = 0; i < best.size(); ++i)
        for (const float sign : {1.f, -1.f}) {
          std::vector<float> trial = best;
          trial[i] = std::clamp(trial[i] + sign * step, 0.f, 40.f);
          if (trial[i] == best[i]) continue;
          const float s = score(trial);
          if (s > best_score + 1e-4f) {
            best_score = s;
            best = trial;
            better = true;
          }
        }
    }
  }
  return best;
}

// Both stages from each first guess; the plan that does best under errors.
inline std::vector<float> tune(Player& player, const Template& t, float sigma, int& runs) {
  const auto sets = error_sets(t.steps.size(), 24, sigma, 1234u);
  auto nominal = [&](const std::vector<float>& lengths) {
    ++runs;
    return nominal_score(player.play(t, lengths));
  };
  auto erring = [&](const std::vector<float>& lengths) {
    float sum = erring_score(player.play(t, lengths));
    for (const auto& set : sets) sum += erring_score(player.play(t, lengths, &set));
    runs += 1 + int(sets.size());
    return sum / float(1 + sets.size());
  };
  runs = 0;
  std::vector<float> overall;
  float overall_score = -1e9f;
  for (const std::vector<float>& start : t.starts) {
    float s = 0.f;
    const std::vector<float> parks = search(start, nominal, 600, runs, s);
    const std::vector<float> settled = search(parks, erring, 3000, runs, s);
    if (s > overall_score) {
      overall_score = s;
      overall = settled;
    }
  }
  return overall;
}

struct Rate {
  int parked = 0;
  int replays = 0;
  float nominal_margin = 0.f;
  bool nominal_parks = false;
  std::vector<float> lengths;
  int tuning_runs = 0;
};

// The automatic driver's plan from the level's start, as legs of one direction and one steering
// (left, straight, right), with the pose after each: what a hand-made plan can follow.
inline void print_planned_legs(int level) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bayline-park-path-" + std::to_string(::getpid()));
  {
    GameRuntime runtime({folder, 60, 1});
    std::string error;
    if (!start_level_from_button(runtime, level, false, proof_car_for_level(level), error)) {
      std::fprintf(stderr, "park path: %s\n", error.c_str());
      return;
    }
    autodrive::ParkingProblem problem;
    if (!autodrive::problem_for_running_level(runtime.engine(), problem, error)) {
      std::fprintf(stderr, "park path: %s\n", error.c_str());
      return;
    }
    const autodrive::PlanResult plan = autodrive::plan_to_bay(problem, problem.start);
    std::printf("planned %.2f m, %d cusps, margin %.2f, radius %.2f%s\n", double(plan.path.length), plan.path.cusps,
                double(plan.path.margin), double(plan.path.turn_radius), plan.found() ? "" : plan.why.c_str());
    const auto& pts = plan.path.points;
    auto kind = [&](const autodrive::PathPoint& q) {
      return q.direction * 10 + (q.curvature > 0.02f ? 1 : q.curvature < -0.02f ? -1 : 0);
    };
    std::size_t from = 0;
    for (std::size_t i = 1; i <= pts.size(); ++i) {
      if (i < pts.size() && kind(pts[i]) == kind(pts[from])) continue;
      const autodrive::PathPoint& end = pts[i - 1];
      const autodrive::Pose2 c = problem.car.centre_pose(end.axle);
      std::printf("  %-7s %-8s %5.2f m  centre (%6.2f, %5.2f) heading %6.1f deg\n",
                  pts[from].direction > 0 ? "forward" : "reverse",
                  pts[from].curvature > 0.02f ? "left" : pts[from].curvature < -0.02f ? "right" : "straight",
                  double(end.s - pts[from].s), double(c.p.x), double(c.p.y), double(c.heading * 57.29578f));
      from = i;
    }
  }
  std::filesystem::remove_all(folder);
}

inline std::filesystem::path run_folder() {
  // Each run has a fresh data folder; in memory where there is one, since the store syncs.
  const std::filesystem::path shm = "/dev/shm";
  return (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
         ("bayline-park-rate-" + std::to_string(::getpid()));
}

inline void print_outcome(const char* what, const Outcome& o) {
  std::printf("  %-8s %-7s margin %6.2f m  along %6.2f m  across %6.2f m  turned %6.1f deg\n", what,
              o.crashed ? "crash" : o.parked ? "parks" : "misses", double(o.margin), double(o.along), double(o.across),
              double(o.turn_deg));
}

// The plan `lengths` played once as it is and then `replays` times with errors.
inline Rate replay(const Template& t, const std::vector<float>& lengths, int replays, float sigma, unsigned seed,
                   bool verbose = false, Player* with = nullptr) {
  Player own(run_folder());
  Player& player = with ? *with : own;
  Rate r;
  r.lengths = lengths;
  const Outcome nominal = player.play(t, r.lengths);
  if (verbose) print_outcome("nominal", nominal);
  r.nominal_margin = nominal.margin;
  r.nominal_parks = nominal.parked;
  std::mt19937 rng(seed);
  std::normal_distribution<float> error(0.f, sigma);
  for (int k = 0; k < replays; ++k) {
    std::vector<float> errors(t.steps.size());
    for (float& e : errors) e = error(rng);
    const Outcome o = player.play(t, r.lengths, &errors);
    if (verbose) print_outcome(("#" + std::to_string(k)).c_str(), o);
    r.parked += o.parked ? 1 : 0;
  }
  r.replays = replays;
  return r;
}

inline Rate rate(const Template& t, int replays, float sigma, unsigned seed) {
  Player player(run_folder());
  int tuning_runs = 0;
  const std::vector<float> lengths = tune(player, t, sigma, tuning_runs);
  Rate r = replay(t, lengths, replays, sigma, seed, false, &player);
  r.tuning_runs = tuning_runs;
  return r;
}

}  // namespace park_rate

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
// or a reverse parallel park (past the bay, stop, reverse with full lock toward the kerb, then
// counter-steer, stop, and on Tight Parallel a short pull forward to centre). The tuning finds
// the lengths; the plan's shape stays the same on any build, so two builds compare fairly.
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

// A reverse parallel park into a bay on the right, with a pull forward to centre when asked.
inline Template parallel(int level, bool pull_forward) {
  Template t{level,
             {{"", "G", 0.f},
              {"Up", "", 0.f, 0},
              {"", "", 0.f, 1},
              {"Down", "", 1.5f},
              {"", "R", 0.f},
              {"Down Right", "", 0.f, 2},  // the wheels turned at a standstill, on the brake
              {"Right", "", 0.f, 3},       // reverse (creep, or the gas below) with full lock
              {"Up Right", "", 0.f, 4},
              {"Left", "", 0.f, 5},  // counter-steer
              {"Up Left", "", 0.f, 6},
              {"Down", "", 1.5f}},
             {{3.f, 1.f, 0.6f, 0.5f, 0.8f, 0.5f, 0.8f}, {3.f, 1.f, 0.6f, 2.f, 0.f, 1.5f, 0.f}}};
  if (pull_forward) {
    t.steps.push_back({"", "G", 0.f});
    t.steps.push_back({"", "", 0.f, 7});
    t.steps.push_back({"Up", "", 0.f, 8});
    t.steps.push_back({"Down", "", 1.5f});
    t.starts[0].insert(t.starts[0].end(), {0.f, 0.3f});
    t.starts[1].insert(t.starts[1].end(), {0.6f, 0.f});
  }
  return t;
}

struct Outcome {
  bool parked = false;
  bool crashed = false;
  float margin = -9.f;  // m the worst corner of the car stands inside the bay's lines (< 0 outside)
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
      out.margin = margin(runtime);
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
  static float margin(GameRuntime& runtime) {
    autodrive::ParkingProblem problem;
    std::string why;
    const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
    if (!car || !autodrive::problem_for_running_level(runtime.engine(), problem, why)) return -9.f;
    const autodrive::Rect2 foot = problem.car.footprint(autodrive::ground_pose_of(*car));
    const glm::vec2 along{std::cos(problem.bay.heading), std::sin(problem.bay.heading)};
    const glm::vec2 across{-along.y, along.x};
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

// Coordinate search on the free lengths (each from 0 to 15 s) from `start`, at most `budget` runs.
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
          trial[i] = std::clamp(trial[i] + sign * step, 0.f, 15.f);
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
  const auto sets = error_sets(t.steps.size(), 6, sigma, 1234u);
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
    const std::vector<float> settled = search(parks, erring, 1500, runs, s);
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

inline Rate rate(const Template& t, int replays, float sigma, unsigned seed) {
  // Each run has a fresh data folder; in memory where there is one, since the store syncs.
  const std::filesystem::path shm = "/dev/shm";
  Player player((std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                ("bayline-park-rate-" + std::to_string(::getpid())));
  Rate r;
  r.lengths = tune(player, t, sigma, r.tuning_runs);
  const Outcome nominal = player.play(t, r.lengths);
  r.nominal_margin = nominal.margin;
  r.nominal_parks = nominal.parked;
  std::mt19937 rng(seed);
  std::normal_distribution<float> error(0.f, sigma);
  for (int k = 0; k < replays; ++k) {
    std::vector<float> errors(t.steps.size());
    for (float& e : errors) e = error(rng);
    r.parked += player.play(t, r.lengths, &errors).parked ? 1 : 0;
  }
  r.replays = replays;
  return r;
}

}  // namespace park_rate

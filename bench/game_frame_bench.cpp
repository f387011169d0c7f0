// The whole game's frame, headless, as figures (run it on two cores: taskset -c 0,1):
//   level frame   one frame of the heaviest level (the most obstacles) with the car driving under
//                 the automatic driver: every game component and the physics, split by part and by
//                 component type; and the heap allocations in those frames (target: none);
//   every frame   the same drive again with no probes, each frame's heap allocations counted,
//                 those where a bay corner takes or lets go of the car (target: none) apart;
//   reload        the main scene's reload that ends every level: the frame that loads it and the
//                 new scene's first frame;
//   boot          from a new runtime to an interactive main menu (its play button takes a tap),
//                 with the boot scene's 2.2 s wait run as fast as frames go.
// Targets: a level frame at most 330 us, a reload at most 20 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autopark.h"
#include "app/game_setup.h"
#include "app/level_proof.h"
#include "app/runtime.h"
#include "flow/canvas_manager.h"
#include "level/get_trigger.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "scenes/content.h"
#include "support/allocation_counter.h"

namespace bl {
namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Stats {
  std::vector<double> samples;
  void add(double s) { samples.push_back(s); }
  double pct(double p) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
  }
  double mean() const {
    double t = 0;
    for (double s : samples) t += s;
    return samples.empty() ? 0.0 : t / double(samples.size());
  }
};

// Sums each part's and each component step's time over one frame, and keeps every frame's sums, so
// the figures are medians over frames (a busy machine's preemptions land in a few frames' means).
class Probe final : public FrameProbe {
 public:
  void part(std::string_view part, double seconds) override {
    if (!per_component) frame_[std::string(part)] += seconds;  // parts come from the other probe
  }
  void component(std::string_view type, std::string_view step, double seconds) override {
    frame_[std::string(type) + "." + std::string(step)] += seconds;
  }
  void end_frame() {
    for (auto& [name, total] : frame_) frames[name].add(total);
    frame_.clear();
    ++count;
  }
  std::map<std::string, Stats> frames;
  int count = 0;

 private:
  std::map<std::string, double> frame_;
};

std::filesystem::path fresh_folder(const char* name) {
  const auto p = std::filesystem::temp_directory_path() / ("bayline-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

int heaviest_level() {
  const GameContent& c = game_content();
  int best = 0;
  for (int k = 0; k < int(c.levels.size()); ++k)
    if (c.levels[std::size_t(k)].obstacles.size() > c.levels[std::size_t(best)].obstacles.size()) best = k;
  return best;
}

void level_frame() {
  const int level = heaviest_level();
  const int car = proof_car_for_level(level);
  const auto folder = fresh_folder("level");
  GameRuntime runtime({folder, 60, 1});
  std::string error;
  if (!start_level_from_button(runtime, level, false, car, error)) {
    std::printf("level frame: could not start level %d: %s\n", level + 1, error.c_str());
    return;
  }
  AutoparkSession session(runtime);
  Stats frames, driver;
  Probe parts, components;
  components.per_component = true;
  std::size_t allocations = 0, allocating_frames = 0;
  int timed = 0;
  while (!session.ended()) {
    const auto d0 = Clock::now();
    session.before_frame();
    driver.add(since(d0));
    const Vantor_CarControllerV3* c = Vantor_CarControllerV3::active_player();
    const bool driving = c && c->speed_kmh() > 2.f;
    if (driving) {
      // Driving frames in turn: timed whole, part by part, component by component, so the
      // probes' own clock reads stay out of the whole-frame figure.
      if (timed % 3 == 0) {
        double took = 0.0;
        {
          test::AllocationCounter count;
          const auto t0 = Clock::now();
          runtime.step();
          took = since(t0);
          const std::size_t made = count.count();
          allocations += made;
          allocating_frames += made > 0;
        }
        frames.add(took);
      } else {
        Probe& probe = timed % 3 == 1 ? parts : components;
        runtime.engine().set_frame_probe(&probe);
        runtime.step();
        runtime.engine().set_frame_probe(nullptr);
        probe.end_frame();
      }
      ++timed;
    } else {
      runtime.step();
    }
    session.after_frame();
  }
  std::printf("level frame: level %d \"%s\" (%zu obstacles), car %s, %d frames driving; %s\n", level + 1,
              game_content().levels[std::size_t(level)].name.c_str(), game_content().levels[std::size_t(level)].obstacles.size(),
              game_content().cars[std::size_t(car)].name.c_str(), timed, describe(session.outcome()).c_str());
  std::printf("  frame: median %.1f us, mean %.1f us, 95th %.1f us, max %.1f us (target <= 330 us)\n",
              frames.pct(0.5) * 1e6, frames.mean() * 1e6, frames.pct(0.95) * 1e6, frames.pct(1.0) * 1e6);
  std::printf("  heap allocations in %zu driving frames: %zu, in %zu of them (target 0)\n", frames.samples.size(),
              allocations, allocating_frames);
  std::printf("  the driver itself (not part of the frame): mean %.1f us per frame\n", driver.mean() * 1e6);
  std::printf("  by part (median over %d frames):\n", parts.count);
  for (auto& [name, stats] : parts.frames) std::printf("    %-12s %8.1f us\n", name.c_str(), stats.pct(0.5) * 1e6);
  std::vector<std::pair<double, std::string>> top;
  // A step that runs in some frames only counts as 0 in the others.
  for (auto& [name, stats] : components.frames) {
    while (int(stats.samples.size()) < components.count) stats.add(0.0);
    top.push_back({stats.pct(0.5), name});
  }
  std::sort(top.rbegin(), top.rend());
  std::printf("  by component type and step (median over %d frames, the largest; each timed on its own):\n",
              components.count);
  for (std::size_t k = 0; k < top.size() && k < 12; ++k)
    std::printf("    %-44s %8.1f us\n", top[k].second.c_str(), top[k].first * 1e6);
}

// Which of the bay's four corners hold the car, as bits.
unsigned corners_held(const Engine& engine) {
  unsigned bits = 0;
  for (std::size_t k = 0; k < kBayCorners.size(); ++k) bits |= corner_held(engine, kBayCorners[k]) ? 1u << k : 0u;
  return bits;
}

// The level frame's drive once more, every frame from the car's first move to the end counted.
void every_frame_allocations() {
  const int level = heaviest_level();
  const auto folder = fresh_folder("every");
  GameRuntime runtime({folder, 60, 1});
  std::string error;
  if (!start_level_from_button(runtime, level, false, proof_car_for_level(level), error)) return;
  AutoparkSession session(runtime);
  std::size_t driving = 0, driving_allocations = 0, corner_frames = 0, corner_allocations = 0, changes = 0;
  bool moved = false;
  while (!session.ended()) {
    session.before_frame();
    const Vantor_CarControllerV3* c = Vantor_CarControllerV3::active_player();
    moved = moved || (c && c->speed_kmh() > 2.f);
    const unsigned before = corners_held(runtime.engine());
    std::size_t made = 0;
    {
      test::AllocationCounter count;
      runtime.step();
      made = count.count();
    }
    const unsigned after = corners_held(runtime.engine());
    session.after_frame();
    // The frame that completes the level (its panel, saved progress, analytics) is not a driving frame.
    if (!moved || session.ended()) continue;
    ++driving;
    driving_allocations += made;
    if (before != after) {
      ++corner_frames;
      corner_allocations += made;
      changes += std::size_t(__builtin_popcount(before ^ after));
    }
  }
  std::printf("every frame of the same drive: %zu frames from the car's first move to park, %zu heap allocations; "
              "%zu frames where a bay corner took or let go of the car (%zu changes), %zu allocations in them "
              "(target 0)\n",
              driving, driving_allocations, corner_frames, changes, corner_allocations);
}

bool menu_interactive(GameRuntime& runtime) {
  const CanvasManager* menu = CanvasManager::instance;
  if (!menu || &menu->engine() != &runtime.engine() || !menu->MainPanel || !menu->MainPanel->active_in_hierarchy())
    return false;
  const Object* play = menu->MainPanel->find_child("PlayBtn");
  const auto rect = play ? screen_rect(*play) : std::nullopt;
  return rect && resolve_tap(runtime.engine(), rect->centre()).button == play->get<Button>();
}

void reload_and_boot() {
  Stats reload_frame, first_frame, boot;
  int boot_frames = 0;
  for (int run = 0; run < 5; ++run) {
    const auto folder = fresh_folder("boot");
    const auto t0 = Clock::now();
    GameRuntime runtime({folder, 60, 1});
    runtime.start();
    int n = 0;
    while (!menu_interactive(runtime) && n < 1000) {
      runtime.step();
      ++n;
    }
    boot.add(since(t0));
    boot_frames = n;
    for (int k = 0; k < 8; ++k) {
      runtime.engine().load_scene("Main");
      auto r0 = Clock::now();
      runtime.step();  // the load happens at this frame's end
      reload_frame.add(since(r0));
      r0 = Clock::now();
      runtime.step();  // the new scene starts
      first_frame.add(since(r0));
      for (int f = 0; f < 5; ++f) runtime.step();
    }
  }
  std::printf("reload of the main scene: loading frame median %.2f ms (max %.2f), first frame of the new scene "
              "median %.2f ms; together %.2f ms (target <= 20 ms)\n",
              reload_frame.pct(0.5) * 1e3, reload_frame.pct(1.0) * 1e3, first_frame.pct(0.5) * 1e3,
              (reload_frame.pct(0.5) + first_frame.pct(0.5)) * 1e3);
  std::printf("boot to an interactive main menu: median %.1f ms (%d frames, 2.2 s of boot wait run as fast as "
              "frames go)\n", boot.pct(0.5) * 1e3, boot_frames);
}

}  // namespace
}  // namespace bl

int main() {
  bl::register_game();
  bl::log_set_quiet(true);
  bl::level_frame();
  bl::every_frame_allocations();
  bl::reload_and_boot();
  return 0;
}

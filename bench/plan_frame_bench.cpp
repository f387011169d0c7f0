// The frames around the automatic driver's first plan, headless, as figures (taskset -c 0,1):
// the level whose plan takes longest ("Narrow Aisle", or the level named on the command line)
// is started from its button and driven by autopark, once with the plan waited for in the step
// (how scripts and tests run it, and how every run planned before plans moved to a worker) and
// once with the plan made in the background (how the window runs the demo). For each: the
// longest frame until the car first moves off (driver step, game frame and session check, as the
// window's loop runs them), how many frames that took, and how the level ended. Frames with a
// plan in flight are paced at 60 a second, as a window's are. Last, how long ending a session
// takes when it ends a few frames into a plan (leaving the level, the game quitting).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/autopark.h"
#include "app/game_setup.h"
#include "app/level_proof.h"
#include "app/runtime.h"
#include "platform/core/log.h"
#include "scenes/content.h"

namespace bl {
namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::filesystem::path fresh_folder(const std::string& name) {
  const auto p = std::filesystem::temp_directory_path() / ("bayline-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}

int level_named(const std::string& name) {
  const GameContent& c = game_content();
  for (std::size_t k = 0; k < c.levels.size(); ++k)
    if (c.levels[k].name == name) return int(k);
  return -1;
}

void run(int level, autodrive::PlanWait wait, const char* label) {
  const auto folder = fresh_folder(label);
  GameRuntime runtime({folder, 60, 1});
  std::string error;
  if (!start_level_from_button(runtime, level, false, proof_car_for_level(level), error)) {
    std::printf("%s: could not start level %d: %s\n", label, level + 1, error.c_str());
    return;
  }
  AutoparkSession session(runtime, wait);
  double longest = 0.0, longest_first = 0.0;
  int frames = 0, planning_frames = 0, first_plan_frames = 0;
  const auto t0 = Clock::now();
  while (!session.ended()) {
    const auto f0 = Clock::now();
    const bool before_first_plan = session.plans_made() == 0;
    session.before_frame();
    const bool planning = session.planning();
    runtime.step();
    session.after_frame();
    const double took = since(f0);
    // While a plan is in flight the frames come at a display's pace, as the window's do, so the
    // game's clock runs as it would for a player; the rest runs as fast as frames go.
    if (planning) std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));
    ++frames;
    planning_frames += planning;
    longest = std::max(longest, took);
    if (before_first_plan) {
      longest_first = std::max(longest_first, took);
      first_plan_frames = frames;
    }
  }
  std::printf("%-10s longest frame %7.1f ms (up to the first plan %7.1f ms, %d frames); %d plans, %d frames with one "
              "in flight; run %.2f s; %s\n",
              label, longest * 1e3, longest_first * 1e3, first_plan_frames, session.plans_made(), planning_frames,
              since(t0), describe(session.outcome()).c_str());
  std::filesystem::remove_all(folder);
}

// A background plan cancelled a few frames in: how long the session's end (the driver's stop,
// which cancels the plan and joins its thread) stands in the frame.
void cancel(int level) {
  const auto folder = fresh_folder("cancel");
  GameRuntime runtime({folder, 60, 1});
  std::string error;
  if (!start_level_from_button(runtime, level, false, proof_car_for_level(level), error)) return;
  auto session = std::make_unique<AutoparkSession>(runtime, autodrive::PlanWait::Background);
  int frames = 0;
  while (frames < 10 || (!session->planning() && frames < 120)) {
    const auto f0 = Clock::now();
    session->before_frame();
    runtime.step();
    session->after_frame();
    std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));
    ++frames;
  }
  const bool in_flight = session->planning();
  const auto t0 = Clock::now();
  session.reset();
  std::printf("cancel     ending the session %d frames in, %s: %.2f ms\n", frames,
              in_flight ? "with the plan in flight" : "(the plan had already come)", since(t0) * 1e3);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace bl

int main(int argc, char** argv) {
  bl::register_game();
  bl::log_set_quiet(true);
  const std::string name = argc > 1 ? argv[1] : "Narrow Aisle";
  const int level = bl::level_named(name);
  if (level < 0) {
    std::fprintf(stderr, "plan_frame_bench: no level is named \"%s\"\n", name.c_str());
    return 2;
  }
  std::printf("level %d \"%s\", Normal mode\n", level + 1, name.c_str());
  bl::run(level, bl::autodrive::PlanWait::InStep, "in step");
  bl::run(level, bl::autodrive::PlanWait::Background, "background");
  bl::cancel(level);
  return 0;
}

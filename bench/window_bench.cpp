// Frames per second of the window at 1280x720 under SDL's offscreen driver (software GL,
// llvmpipe): the showroom and the heaviest level (the most obstacles), driving, with each frame
// split into game logic + physics, scene drawing and UI drawing (each drawing part waits for the
// GL to finish, so the split is honest). Then the peak resident memory of the whole run: boot,
// menus, showroom, level. Run it under `taskset -c 0,1` for the two-core figure
// (scripts/window_bench.sh runs both). Arguments: frames per figure (240), and the real-time
// frames before each that let the drawing settle on its rung (600).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Under `valgrind --tool=callgrind --instr-atstart=no` the bench counts the instructions of the
// measured frames only (all threads, the GL's included): a figure that stays the same on a
// shared machine, for telling two versions apart. Without valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"
#include "flow/canvas_manager.h"
#include "platform/core/log.h"
#include "platform/render/gl/scene_renderer.h"
#include "scenes/content.h"

namespace {

using bl::FrameTimes;

// Each part as its median over the frames, so a busy machine's preemptions do not swell it.
// The processor time of all the process's threads (the GL's own included) per frame is printed
// too: it does not grow when other programs share the cores.
struct Figures {
  std::vector<double> logic, scene, ui, total, shadow_drawn;
  std::array<std::vector<double>, bl::SceneRenderer::kPassCount> passes;
  double cpu_per_frame = 0;
  int draw_calls = 0, triangles = 0, shadow_triangles = 0;  // of the last frame
  float scale = 1.f;
  bool edge_filter = true;
};

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The value `fraction` of the way up the sorted frames: 0.5 the median; 0.1 the fastest tenth's
// edge, which other programs on the same cores slow the least.
double quantile(std::vector<double> v, double fraction) {
  if (v.empty()) return 0.0;
  const auto k = std::ptrdiff_t(double(v.size() - 1) * fraction);
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[std::size_t(k)];
}
double median(const std::vector<double>& v) { return quantile(v, 0.5); }

bool run(bl::GameRuntime& runtime, const std::string& text) {
  std::ostringstream out, err;
  bl::ScriptRunner runner(runtime, out, err);
  std::istringstream in(text);
  if (runner.run(in)) return true;
  std::fprintf(stderr, "window_bench: %s\n", runner.error().c_str());
  return false;
}

Figures measure(bl::GameRuntime& runtime, bl::GameWindow& window, int frames) {
  Figures f;
  const double cpu0 = cpu_seconds();
  for (int k = 0; k < frames; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    runtime.step(1.f / 60.f);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const FrameTimes& t = window.times();
    f.total.push_back(total);
    f.scene.push_back(t.scene);
    f.ui.push_back(t.ui);
    f.logic.push_back(std::max(0.0, total - t.scene - t.ui));
    f.shadow_drawn.push_back(window.scene_renderer().shadow_triangles_drawn());
    for (int p = 0; p < bl::SceneRenderer::kPassCount; ++p)
      f.passes[std::size_t(p)].push_back(window.scene_renderer().pass_seconds()[std::size_t(p)]);
  }
  f.cpu_per_frame = (cpu_seconds() - cpu0) / frames;
  const bl::SceneRenderer& scene = window.scene_renderer();
  f.draw_calls = scene.draw_calls();
  f.triangles = scene.triangles();
  f.shadow_triangles = scene.shadow_triangles();
  f.scale = scene.quality().scale;
  f.edge_filter = scene.quality().edge_filter;
  return f;
}

// Real-time frames that let the drawing settle on the rung where the frame time fits the budget
// (software GL only; BAYLINE_RENDER_SCALE holds it), so the figures are of what a player gets.
// It is held while they are taken.
void settle(bl::GameRuntime& runtime, bl::GameWindow& window, int frames) {
  window.set_measure(false);
  for (int k = 0; k < frames; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    runtime.step(1.f / 60.f);
    window.frame_took(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  window.set_measure(true);
}

// The same frames without the waits that make the split honest: the GL may then overlap one
// part's drawing with the next part's commands, as it does in a game.
Figures measure_unsplit(bl::GameRuntime& runtime, bl::GameWindow& window, int frames, const char* what) {
  window.set_measure(false);
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
  Figures f = measure(runtime, window, frames);
  glFinish();
  CALLGRIND_STOP_INSTRUMENTATION;
  CALLGRIND_DUMP_STATS_AT(what);
  window.set_measure(true);
  return f;
}

void print_unsplit(const Figures& f) {
  const double total = median(f.total), fast = quantile(f.total, 0.1);
  std::printf("%-28s %6.1f fps   frame %6.2f ms without the split's waits, cpu %6.2f ms; "
              "fastest tenth %6.2f ms (%.1f fps)\n",
              "", 1.0 / total, 1000.0 * total, 1000.0 * f.cpu_per_frame, 1000.0 * fast, 1.0 / fast);
}

void print(const char* what, const Figures& f) {
  const double total = median(f.total);
  std::printf("%-28s %6.1f fps   frame %6.2f ms = logic+physics %6.2f + scene %6.2f + ui %6.2f (medians), cpu %6.2f ms\n",
              what, 1.0 / total, 1000.0 * total, 1000.0 * median(f.logic), 1000.0 * median(f.scene), 1000.0 * median(f.ui),
              1000.0 * f.cpu_per_frame);
  std::printf("%-28s %d draw calls, %d triangles, %d in the shadow map (%.0f drawn a frame, the median), the scene at %.0f%% "
              "of the window, %s\n",
              "", f.draw_calls, f.triangles, f.shadow_triangles, median(f.shadow_drawn), 100.0 * f.scale,
              f.edge_filter ? "edge filter" : "no edge filter");
  std::printf("%-28s scene passes (medians):", "");
  for (int p = 0; p < bl::SceneRenderer::kPassCount; ++p)
    std::printf(" %s %.2f", bl::SceneRenderer::pass_name(p), 1000.0 * median(f.passes[std::size_t(p)]));
  std::printf(" ms\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
  const int settle_frames = argc > 2 ? std::max(0, std::atoi(argv[2])) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bl::log_set_quiet(true);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bayline-window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  int code = 0;
  {
    bl::GameRuntime runtime({data, 60, 1});
    runtime.start();
    bl::WindowOptions options;
    options.hidden = true;
    std::string error;
    bool no_display = false;
    auto window = bl::GameWindow::open(options, error, no_display);
    if (!window) {
      std::fprintf(stderr, "window_bench: %s\n", error.c_str());
      return 1;
    }
    window->attach(runtime);
    window->set_measure(true);

    // The heaviest level: the one with the most obstacles.
    const auto& levels = bl::game_content().levels;
    int heaviest = 0;
    for (int k = 0; k < int(levels.size()); ++k)
      if (levels[std::size_t(k)].obstacles.size() > levels[std::size_t(heaviest)].obstacles.size()) heaviest = k;

    // A level of a season opens only with one of that season's cars; any other car shows the
    // season's car-choice panel instead of the level.
    const int season = bl::CanvasManager::season_of(heaviest);
    int car = 0;
    if (season != bl::CanvasManager::kNoSeason)
      while (car < 15 && !bl::CanvasManager::season_admits(season, car)) ++car;

    std::printf("window bench: %d frames per figure at 1280x720, %s\n", frames, std::getenv("SDL_VIDEODRIVER"));
    if (!run(runtime, "seconds 2.3\ncall CanvasManager.Play\nframes 30\n")) code = 1;
    settle(runtime, *window, settle_frames);
    print("showroom", measure(runtime, *window, frames));
    print_unsplit(measure_unsplit(runtime, *window, frames, "showroom"));
    if (!run(runtime, "call CanvasManager.CarSelect\ncall CanvasManager.SetMode\npref-int SelectedCar " +
                          std::to_string(car) + "\ncall CanvasManager.SetLevel " + std::to_string(heaviest) +
                          "\nseconds 2.3\nexpect active Canvas/Hud/VantorCanvas/Driving\n"))
      code = 1;
    settle(runtime, *window, settle_frames);
    if (!run(runtime, "gear D\ninput Vertical 0.6\ninput Horizontal 0.3\n")) code = 1;
    char name[64];
    std::snprintf(name, sizeof name, "level %d (%zu obstacles)", heaviest + 1, levels[std::size_t(heaviest)].obstacles.size());
    print(name, measure(runtime, *window, frames));
    print_unsplit(measure_unsplit(runtime, *window, frames, "level"));
    window->detach();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory (boot, menus, showroom, level): %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(data);
  return code;
}

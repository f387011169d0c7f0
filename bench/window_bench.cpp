// Frames per second of the window under SDL's offscreen driver (software GL, llvmpipe): the main
// menu standing still (how much of a core it costs, in real-time frames as a player gets them),
// the boot wait's frames and the main scene's first after it, the showroom, and the heaviest level (the most
// obstacles) driven to its bay by the automatic driver at 1280x720 and at 1920x1080, with each
// frame split into game logic + physics, scene drawing and UI drawing (each drawing part waits for
// the GL to finish, so the split is honest), the frames while the driver plans on its own, and the
// rung the drawing settled on. The resident memory after each stage (BAYLINE_BENCH_SMAPS=DIR keeps
// each stage's /proc/self/smaps there, to read which mappings hold it), then the peak of the
// whole run. Run it under `taskset -c 0,1` for the two-core figure (scripts/window_bench.sh runs
// both). Arguments: frames per showroom figure (240), and the real-time frames before it that let
// the drawing settle on its rung (600); a level figure is a whole drive after a drive that settles the rung. `--start`
// first: the boot wait and the main scene's first frames only (under callgrind, with
// `--instr-atstart=no`, their instructions). `--level WIDTHxHEIGHT` first: the heaviest level only,
// at that window size, driven the same way every run for the frames asked (240), so that its count
// under callgrind is repeatable. `--plan [N]` first: the longest plan's level only, driven N times
// (3), for telling two versions of the planner's share of the cores apart.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Under `valgrind --tool=callgrind --instr-atstart=no` the bench counts the instructions of the
// measured frames only (all threads, the GL's included): a figure that stays the same on a
// shared machine, for telling two versions apart. Without valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include "app/autopark.h"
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
  std::vector<double> planning;  // the frames (totals) with a plan in flight
  std::array<std::vector<double>, bl::SceneRenderer::kPassCount> passes;
  double cpu_per_frame = 0;
  int draw_calls = 0, triangles = 0, shadow_triangles = 0;  // of the last frame
  float scale = 1.f;
  bool edge_filter = true;
  std::string outcome;  // how a drive ended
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

// Resident memory at a stage of the run: all of it now, the peak so far, and how much of it is
// the heap and other anonymous pages (the rest is mapped files: code, libraries, fonts). With
// BAYLINE_BENCH_SMAPS=DIR each stage's /proc/self/smaps is copied there too, to read which
// mappings hold it.
void print_memory(const char* stage) {
  long rss = 0, peak = 0, anon = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "VmRSS: %ld", &rss);
      std::sscanf(line, "VmHWM: %ld", &peak);
      std::sscanf(line, "RssAnon: %ld", &anon);
    }
    std::fclose(f);
  }
  // What the heap holds from the system (every arena, and the blocks mapped on their own) and
  // how much of it is in use: the difference is freed memory that it has not given back.
  const struct mallinfo2 heap = mallinfo2();
  const double held = double(heap.arena + heap.hblkhd), used = double(heap.uordblks + heap.hblkhd);
  std::printf("%-28s resident %.1f MB (%.1f MB of it anonymous; the heap %.1f MB in use of %.1f MB), peak so far %.1f MB\n",
              stage, double(rss) / 1024.0, double(anon) / 1024.0, used / 1048576.0, held / 1048576.0, double(peak) / 1024.0);
  if (const char* dir = std::getenv("BAYLINE_BENCH_SMAPS"); dir && *dir) {
    std::string name(stage);
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // Read and written in pieces: a /proc file has no size to copy by.
    std::FILE* in = std::fopen("/proc/self/smaps", "r");
    std::FILE* out = std::fopen((std::filesystem::path(dir) / (name + ".smaps")).c_str(), "w");
    char buffer[1 << 14];
    for (std::size_t n = 0; in && out && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) std::fwrite(buffer, 1, n, out);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
  }
}

bool run(bl::GameRuntime& runtime, const std::string& text) {
  std::ostringstream out, err;
  bl::ScriptRunner runner(runtime, out, err);
  std::istringstream in(text);
  if (runner.run(in)) return true;
  std::fprintf(stderr, "window_bench: %s\n", runner.error().c_str());
  return false;
}

// One frame as the bench runs it: the automatic driver's steps around the engine's frame when it
// drives. True when a plan was in flight during it.
bool frame(bl::GameRuntime& runtime, bl::AutoparkSession* driver) {
  if (driver) driver->before_frame();
  const bool planning = driver && driver->planning();
  runtime.step(1.f / 60.f);
  if (driver) driver->after_frame();
  return planning;
}

// A frame that came in under a display's interval waits out the rest of it, as a window's does:
// the time left is what a plan made on another thread may use.
void pace(std::chrono::steady_clock::time_point start) {
  std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

// `frames` frames, or with a driver the frames until its drive ends (at most `frames`).
Figures measure(bl::GameRuntime& runtime, bl::GameWindow& window, int frames, bl::AutoparkSession* driver = nullptr) {
  Figures f;
  const double cpu0 = cpu_seconds();
  int k = 0;
  for (; k < frames && !(driver && driver->ended()); ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool planning = frame(runtime, driver);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const FrameTimes& t = window.times();
    f.total.push_back(total);
    if (planning) f.planning.push_back(total);
    f.scene.push_back(t.scene);
    f.ui.push_back(t.ui);
    f.logic.push_back(std::max(0.0, total - t.scene - t.ui));
    f.shadow_drawn.push_back(window.scene_renderer().shadow_triangles_drawn());
    for (int p = 0; p < bl::SceneRenderer::kPassCount; ++p)
      f.passes[std::size_t(p)].push_back(window.scene_renderer().pass_seconds()[std::size_t(p)]);
    if (driver) pace(t0);
  }
  f.cpu_per_frame = (cpu_seconds() - cpu0) / std::max(1, k);
  const bl::SceneRenderer& scene = window.scene_renderer();
  f.draw_calls = scene.draw_calls();
  f.triangles = scene.triangles();
  f.shadow_triangles = scene.shadow_triangles();
  f.scale = scene.quality().scale;
  f.edge_filter = scene.quality().edge_filter;
  if (driver) f.outcome = driver->ended() ? bl::describe(driver->outcome()) : "still driving";
  return f;
}

// Real-time frames that let the drawing settle on the rung where the frame time fits the budget
// (software GL only; BAYLINE_RENDER_SCALE holds it), so the figures are of what a player gets.
// It is held while they are taken. With a driver: until its drive ends. Returns the rung changes.
int settle(bl::GameRuntime& runtime, bl::GameWindow& window, int frames, bl::AutoparkSession* driver = nullptr) {
  window.set_measure(false);
  int changes = 0;
  for (int k = 0; k < frames && !(driver && driver->ended()); ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    frame(runtime, driver);
    changes += window.frame_took(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (driver) pace(t0);
  }
  window.set_measure(true);
  return changes;
}

// The same frames without the waits that make the split honest: the GL may then overlap one
// part's drawing with the next part's commands, as it does in a game.
Figures measure_unsplit(bl::GameRuntime& runtime, bl::GameWindow& window, int frames, const char* what,
                        bl::AutoparkSession* driver = nullptr) {
  window.set_measure(false);
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
  Figures f = measure(runtime, window, frames, driver);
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
  if (!f.planning.empty())
    std::printf("%-28s %6.1f fps   while the driver planned (%zu frames; slowest tenth %.1f fps)\n", "",
                1.0 / median(f.planning), f.planning.size(), 1.0 / quantile(f.planning, 0.9));
  if (!f.outcome.empty()) std::printf("%-28s %zu frames: %s\n", "", f.total.size(), f.outcome.c_str());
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

// The boot scene's wait and the main scene's first frames in real time, as a player's window runs
// them: the boot wait's frames (their median and longest, the frame that ends the wait by
// building the main scene left out), that frame, and the longest frame once the main menu shows
// (its first frames). A player sees the loading frame and the first as one hitch: the title
// stands still until the main menu shows. Then the main menu left standing for `seconds`:
// the share of a core it takes and the frames it presents a second. Under callgrind the
// instructions of the hitch (the loading frame and the main scene's first ten) are counted.
void menu_figures(bl::GameRuntime& runtime, bl::GameWindow& window, double seconds) {
  window.set_measure(false);
  double longest = 0.0, loading = 0.0, hitch = 0.0;
  std::vector<double> boot_frames;
  int main_frames = 0;
  const auto boot = std::chrono::steady_clock::now();
  const auto elapsed = [&boot] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - boot).count(); };
  // Three seconds, and at least ten of the main scene's frames (valgrind runs slowly).
  while ((elapsed() < 3.0 || main_frames <= 10) && elapsed() < 600.0) {
    const bool main_scene = runtime.engine().active_scene_index() == 1;
    if (main_scene && main_frames == 10) {
      CALLGRIND_STOP_INSTRUMENTATION;
      CALLGRIND_DUMP_STATS_AT("main scene's start");
    }
    if (main_scene) ++main_frames;
    // Each boot frame is counted from its start, and the count kept once one has loaded the
    // main scene.
    if (!main_scene) {
      CALLGRIND_ZERO_STATS;
      CALLGRIND_START_INSTRUMENTATION;
    }
    // Under valgrind a frame takes seconds: game frames of a 60th of a second then, so the boot
    // wait has as many frames as it has in real time.
    double took = 0.0;
    if (RUNNING_ON_VALGRIND) {
      const auto t0 = std::chrono::steady_clock::now();
      runtime.step(1.f / 60.f);
      took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } else {
      window.real_time_frame();
      took = window.times().total;  // without the wait for the display's next frame
    }
    if (main_scene) {
      longest = std::max(longest, took);
      if (main_frames == 1) hitch += took;
    } else if (runtime.engine().active_scene_index() == 1) {
      loading = took;
      hitch = took;
    } else {
      boot_frames.push_back(took);
    }
  }
  std::printf("%-28s %zu frames: median %.1f ms, longest %.1f ms (the frame that loads the main scene left out)\n",
              "boot wait", boot_frames.size(), median(boot_frames) * 1000.0,
              boot_frames.empty() ? 0.0 : *std::max_element(boot_frames.begin(), boot_frames.end()) * 1000.0);
  std::printf("%-28s longest frame %.1f ms (the main scene's first frames, after the boot wait); the frame that "
              "loads it %.1f ms; with the first, the hitch a player sees %.1f ms\n",
              "main scene's start", longest * 1000.0, loading * 1000.0, hitch * 1000.0);
  if (seconds <= 0.0) {
    window.set_measure(true);
    return;
  }
  const double cpu0 = cpu_seconds();
  const int presented0 = window.frames_drawn();
  const auto t0 = std::chrono::steady_clock::now();
  int frames = 0;
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() < seconds)
    frames += window.real_time_frame() ? 1 : 0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%-28s %.2f cores busy, %.0f frames a second run, %.0f presented\n", "main menu, still",
              (cpu_seconds() - cpu0) / wall, frames / wall, (window.frames_drawn() - presented0) / wall);
  window.set_measure(true);
}

// The heaviest level driven to its bay twice from its start: once in real-time frames that let the
// drawing settle on its rung, then measured with the rung held; a third time without the split.
bool level_figures(bl::GameRuntime& runtime, bl::GameWindow& window, int level, const char* what) {
  const std::string restart = "call CanvasManager.Restart\nseconds 2.3\nexpect active Canvas/Hud/VantorCanvas/Driving\n";
  constexpr int kLongestDrive = 60 * 90;
  int changes = 0;
  {
    bl::AutoparkSession driver(runtime, bl::autodrive::PlanWait::Background);
    changes = settle(runtime, window, kLongestDrive, &driver);
  }
  if (!run(runtime, restart)) return false;
  char name[96];
  std::snprintf(name, sizeof name, "%s (%d rung changes)", what, changes);
  {
    bl::AutoparkSession driver(runtime, bl::autodrive::PlanWait::Background);
    print(name, measure(runtime, window, kLongestDrive, &driver));
  }
  if (!run(runtime, restart)) return false;
  {
    bl::AutoparkSession driver(runtime, bl::autodrive::PlanWait::Background);
    print_unsplit(measure_unsplit(runtime, window, kLongestDrive, what, &driver));
  }
  (void)level;
  return true;
}

// The level whose plan takes longest, driven once in paced real-time frames as a window runs
// it: the frames while the driver plans on its own thread against the others, and how long the
// car stood waiting for its first plan (from the drive's first frame to the plan's arrival).
void plan_figures(bl::GameRuntime& runtime, bl::GameWindow& window, const char* what) {
  window.set_measure(false);
  bl::AutoparkSession driver(runtime, bl::autodrive::PlanWait::Background);
  std::vector<double> planning, driving;
  const auto began = std::chrono::steady_clock::now();
  double first_plan = 0.0;
  while (!driver.ended()) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool in_flight = frame(runtime, &driver);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    (in_flight ? planning : driving).push_back(took);
    if (first_plan == 0.0 && driver.plans_made() > 0)
      first_plan = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    window.frame_took(took);
    pace(t0);
  }
  std::printf("%-28s %6.1f fps while the driver planned (%zu frames; slowest tenth %.1f fps), %6.1f fps otherwise; "
              "first plan after %.2f s; %s\n",
              what, 1.0 / median(planning), planning.size(), 1.0 / quantile(planning, 0.9), 1.0 / median(driving),
              first_plan, bl::describe(driver.outcome()).c_str());
  window.set_measure(true);
}

// The heaviest level at one window size, driven by a fixed hand (gas, a little steering) rather
// than the automatic driver, whose plans run on a thread of their own: the same frames every run,
// so that under callgrind the count of the measured frames tells two versions apart. The drawing
// stays on its first rung unless BAYLINE_RENDER_SCALE sets one. The frames are measured twice:
// split into their parts (in time), then without the split's waits (and counted).
bool focused_level_figures(bl::GameRuntime& runtime, bl::GameWindow& window, int frames, const char* what) {
  // A little of the drive first, so that every program it uses is compiled before it is measured.
  const std::string drive = "gear D\ninput Vertical 1\ninput Horizontal 0.35\nframes 40\ninput Vertical 0.6\n";
  if (!run(runtime, drive)) return false;
  print(what, measure(runtime, window, frames));
  print_unsplit(measure_unsplit(runtime, window, frames, what));
  return true;
}

// The car a level is played with: the first its season admits.
int car_for(int level) {
  const int season = bl::CanvasManager::season_of(level);
  int car = 0;
  if (season != bl::CanvasManager::kNoSeason)
    while (car < 15 && !bl::CanvasManager::season_admits(season, car)) ++car;
  return car;
}

// The level opened from the showroom with its car on show, as a player picks it. The car is put
// on show a few frames before it is chosen: the level takes the car the showroom stands out,
// which it does on its next frame. Writing "SelectedCar" behind
// the showroom's back drove the first level of a run in whichever car stood there (the hatch),
// and the later ones in the car asked for.
std::string open_level(int level) {
  return "call CanvasManager.OpenClass " + std::to_string(car_for(level)) +
         "\nframes 2\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\ncall CanvasManager.SetLevel " +
         std::to_string(level) + "\nseconds 2.3\nexpect active Canvas/Hud/VantorCanvas/Driving\n";
}

}  // namespace

int main(int argc, char** argv) {
  // --start: the boot wait and the main scene's first frames only.
  const bool start_only = argc > 1 && std::string(argv[1]) == "--start";
  if (start_only) --argc, ++argv;
  // --plan [N]: the longest plan's level only, N drives.
  const bool plan_only = argc > 1 && std::string(argv[1]) == "--plan";
  if (plan_only) --argc, ++argv;
  const int plan_drives = plan_only && argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  // --level WIDTHxHEIGHT: the heaviest level only, at that size, in the same frames every run.
  int focus_w = 0, focus_h = 0;
  if (argc > 2 && std::string(argv[1]) == "--level") {
    if (std::sscanf(argv[2], "%dx%d", &focus_w, &focus_h) != 2 || focus_w < 320 || focus_h < 240) {
      std::fprintf(stderr, "window_bench: --level wants a size such as 1920x1080, not '%s'\n", argv[2]);
      return 2;
    }
    argc -= 2, argv += 2;
  }
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
  const int settle_frames = argc > 2 ? std::max(0, std::atoi(argv[2])) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bl::log_set_quiet(true);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bayline-window-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  int code = 0;
  {
    bl::GameRuntime runtime({data, 60, 1});
    bl::WindowOptions options;
    options.hidden = true;
    if (focus_w) {
      options.width = focus_w;
      options.height = focus_h;
    }
    std::string error;
    bool no_display = false;
    auto window = bl::GameWindow::open(options, error, no_display);
    if (!window) {
      std::fprintf(stderr, "window_bench: %s\n", error.c_str());
      return 1;
    }
    window->attach(runtime);
    runtime.start();
    window->set_measure(true);
    print_memory("memory, window open");

    // The heaviest level: the one with the most obstacles.
    const auto& levels = bl::game_content().levels;
    int heaviest = 0;
    for (int k = 0; k < int(levels.size()); ++k)
      if (levels[std::size_t(k)].obstacles.size() > levels[std::size_t(heaviest)].obstacles.size()) heaviest = k;

    // The level whose plan takes longest, by its name.
    int longest_plan = heaviest;
    for (int k = 0; k < int(levels.size()); ++k)
      if (levels[std::size_t(k)].name == "Narrow Aisle") longest_plan = k;

    char name[96];
    if (focus_w) {
      std::printf("window bench: level %d at %dx%d, %d frames, %s\n", heaviest + 1, focus_w, focus_h, frames,
                  std::getenv("SDL_VIDEODRIVER"));
      window->set_draw_every_frame(true);
      std::snprintf(name, sizeof name, "level %d at %dx%d", heaviest + 1, focus_w, focus_h);
      const bool ok = run(runtime, "seconds 2.3\ncall CanvasManager.Play\nframes 30\n" + open_level(heaviest)) &&
                      focused_level_figures(runtime, *window, frames, name);
      window->detach();
      window.reset();
      std::filesystem::remove_all(data);
      return ok ? 0 : 1;
    }
    std::printf("window bench: %d frames per showroom figure at 1280x720, %s\n", frames, std::getenv("SDL_VIDEODRIVER"));
    menu_figures(runtime, *window, start_only || plan_only ? 0.0 : 5.0);
    print_memory("memory, main menu");
    if (plan_only) {
      // Every frame drawn and the level opened afresh each time, as the whole run does.
      window->set_draw_every_frame(true);
      std::snprintf(name, sizeof name, "level %d (the longest plan)", longest_plan + 1);
      for (int k = 0; k < plan_drives && code == 0; ++k) {
        if (run(runtime, (k > 0 ? "call CanvasManager.Home\nseconds 4\n" : "") + std::string("call CanvasManager.Play\nframes 30\n") +
                             open_level(longest_plan)))
          plan_figures(runtime, *window, name);
        else
          code = 1;
      }
    }
    if (start_only || plan_only) {
      window->detach();
      window.reset();
      std::filesystem::remove_all(data);
      return code;
    }
    if (!run(runtime, "call CanvasManager.Play\nframes 30\n")) code = 1;
    // From here on every frame is drawn, changed or not: the figures are of the drawing's cost.
    window->set_draw_every_frame(true);
    settle(runtime, *window, settle_frames);
    print("showroom", measure(runtime, *window, frames));
    print_unsplit(measure_unsplit(runtime, *window, frames, "showroom"));
    print_memory("memory, showroom");
    // A level of a season opens only with one of that season's cars; any other car shows the
    // season's car-choice panel instead of the level.
    if (!run(runtime, open_level(heaviest))) code = 1;
    std::snprintf(name, sizeof name, "level %d (%zu obstacles)", heaviest + 1, levels[std::size_t(heaviest)].obstacles.size());
    if (!level_figures(runtime, *window, heaviest, name)) code = 1;
    print_memory("memory, level at 1280x720");
    std::snprintf(name, sizeof name, "level %d (the longest plan)", longest_plan + 1);
    if (run(runtime, "call CanvasManager.Home\nseconds 4\ncall CanvasManager.Play\nframes 30\n" + open_level(longest_plan)))
      plan_figures(runtime, *window, name);
    else
      code = 1;
    print_memory("memory, the longest plan");
    // A window opened at the larger size: the offscreen driver's surface keeps the size it was
    // made with.
    window->detach();
    window.reset();
    options.width = 1920;
    options.height = 1080;
    window = bl::GameWindow::open(options, error, no_display);
    if (!window) {
      std::fprintf(stderr, "window_bench: %s\n", error.c_str());
      return 1;
    }
    window->attach(runtime);
    window->set_measure(true);
    window->set_draw_every_frame(true);
    std::snprintf(name, sizeof name, "level %d at 1920x1080", heaviest + 1);
    if (!run(runtime, "call CanvasManager.Home\nseconds 4\ncall CanvasManager.Play\nframes 30\n" + open_level(heaviest)) ||
        !level_figures(runtime, *window, heaviest, name))
      code = 1;
    print_memory("memory, level at 1920x1080");
    window->detach();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory (boot, menus, showroom, level): %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(data);
  return code;
}

// Frames per second of the window at 1280x720 under SDL's offscreen driver (software GL,
// llvmpipe): the showroom and the heaviest level (the most obstacles), driving, with each frame
// split into game logic + physics, scene drawing and UI drawing (each drawing part waits for the
// GL to finish, so the split is honest). Then the peak resident memory of the whole run: boot,
// menus, showroom, level. Run it under `taskset -c 0,1` for the two-core figure
// (scripts/window_bench.sh runs both).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"
#include "flow/canvas_manager.h"
#include "platform/core/log.h"
#include "scenes/content.h"

namespace {

using bl::FrameTimes;

struct Figures {
  double logic = 0, scene = 0, ui = 0, total = 0;
  int frames = 0;
};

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
  for (int k = 0; k < frames; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    runtime.step(1.f / 60.f);
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const FrameTimes& t = window.times();
    f.total += total;
    f.scene += t.scene;
    f.ui += t.ui;
    f.logic += std::max(0.0, total - t.scene - t.ui);
  }
  f.frames = frames;
  return f;
}

void print(const char* what, const Figures& f) {
  const double n = f.frames;
  std::printf("%-28s %6.1f fps   frame %6.2f ms = logic+physics %6.2f + scene %6.2f + ui %6.2f\n", what,
              n / f.total, 1000.0 * f.total / n, 1000.0 * f.logic / n, 1000.0 * f.scene / n, 1000.0 * f.ui / n);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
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
    print("showroom", measure(runtime, *window, frames));
    if (!run(runtime, "call CanvasManager.CarSelect\ncall CanvasManager.SetMode\npref-int SelectedCar " +
                          std::to_string(car) + "\ncall CanvasManager.SetLevel " + std::to_string(heaviest) +
                          "\nseconds 2.3\nexpect active Canvas/Hud/VantorCanvas/Driving\ngear D\ninput Vertical 0.6\ninput Horizontal 0.3\n"))
      code = 1;
    char name[64];
    std::snprintf(name, sizeof name, "level %d (%zu obstacles)", heaviest + 1, levels[std::size_t(heaviest)].obstacles.size());
    print(name, measure(runtime, *window, frames));
    window->detach();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory (boot, menus, showroom, level): %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(data);
  return code;
}

/*
 * Carries out a parsed command line without a window and turns the result into an exit code.
 * run_headless opens the script and readies the data folder, builds and starts one GameRuntime,
 * then passes it to a single run, which steps it frame by frame or lets a script, the autopilot or
 * the monkey drive it. The runs without a script take their limits from the command line. Only
 * run_frames listens for stop signals, through a process-wide flag that its handler sets.
 */
#include "app/headless_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>

#include "app/autopilot.h"
#include "app/monkey.h"
#include "app/runtime.h"
#include "app/scene_tree.h"
#include "app/script_runner.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace bl {

namespace {

// A signal handler may interrupt any instruction, so it only stores to this volatile sig_atomic_t
// and leaves the logging to the loop. 0 means that no signal has come.
volatile std::sig_atomic_t g_stop_signal = 0;
void on_stop_signal(int sig) { g_stop_signal = sig; }

}  // namespace

std::uint64_t fresh_seed() {
  std::random_device device;
  // Each call gives 32 bits, so two calls fill the high and low halves: draws of 1 and 2 make
  // 4294967298.
  return (std::uint64_t(device()) << 32) ^ device();
}

namespace {

bool open_script_file(const CommandLine& line, std::ifstream& file) {
  // The stream stays closed here; for "-" run_headless reads std::cin instead.
  if (!line.script || *line.script == "-") return true;
  std::error_code ec;
  if (std::filesystem::is_directory(*line.script, ec)) {
    std::cerr << "bayline: cannot open script '" << *line.script << "': it is a folder, not a script file\n";
    return false;
  }
  // A device (/dev/zero) or a FIFO would be read for ever; standard input ('-') is the way to
  // pipe a script in.
  std::string why;
  // This descriptor only proves that the path is a readable regular file; the stream opens the
  // path again by itself, so that second opening is checked too.
  const int fd = open_regular_file(*line.script, O_RDONLY, why);
  if (fd < 0) {
    std::cerr << "bayline: cannot open script '" << *line.script << "': " << why << '\n';
    return false;
  }
  ::close(fd);
  file.open(*line.script);
  if (!file) {
    std::cerr << "bayline: cannot open script '" << *line.script << "': " << std::strerror(errno) << '\n';
    return false;
  }
  return true;
}

}  // namespace

int open_run_inputs(const CommandLine& line, std::ifstream& script, std::filesystem::path& folder) {
  if (!open_script_file(line, script)) return kExitUsage;
  std::string error;
  if (!resolve_data_folder(line.data_dir, folder, error)) {
    std::cerr << "bayline: " << error << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

int run_script(GameRuntime& runtime, std::istream& script, std::ostream& out, std::ostream& err) {
  ScriptRunner runner(runtime, out, err);
  return runner.run(script) ? kExitOk : kExitFailure;
}

int run_list(GameRuntime& runtime, std::optional<long long> max_frames, std::ostream& out, std::ostream& err) {
  Engine& engine = runtime.engine();
  const int last = int(engine.build_order().size()) - 1;
  // At 50 fps the default cap is 3000 frames. The LL keeps the product in 64 bits.
  const long long cap = max_frames ? *max_frames : 60LL * runtime.fps();
  long long frames = 0;
  // The index alone is not enough: a load still pending would soon replace the scene that is
  // showing.
  const auto arrived = [&] { return engine.active_scene_index() == last && !engine.load_pending(); };
  while (!arrived() && frames < cap && !runtime.quit_requested()) {
    runtime.step();
    ++frames;
  }
  // One frame in the last scene, so that its start routines have set what shows.
  if (arrived() && frames < cap && !runtime.quit_requested()) runtime.step();
  // The tree is printed on failure too, to show where the boot stopped. Arrival is tested again
  // afterwards, because the extra frame may have asked for another load.
  print_scene_tree(engine, out);
  if (arrived()) return kExitOk;
  err << "bayline: the last scene of the build order ('" << engine.build_order()[std::size_t(last)].name
      << "') did not load within " << frames << " frames; the tree above is of '" << engine.active_scene_name()
      << "'\n";
  return kExitFailure;
}

int run_frames(GameRuntime& runtime, std::optional<long long> frames) {
  // Without this reset, a signal that ended an earlier run in the same process would end this one
  // before its first frame.
  g_stop_signal = 0;
  auto old_int = std::signal(SIGINT, on_stop_signal);
  auto old_term = std::signal(SIGTERM, on_stop_signal);
  long long n = 0;
  // The flag is read between frames, so a frame under way is finished before the loop stops.
  while (!runtime.quit_requested() && !g_stop_signal && (!frames || n < *frames)) {
    runtime.step();
    ++n;
  }
  // The handlers found at the start go back, so later signals act as they did before the run.
  std::signal(SIGINT, old_int);
  std::signal(SIGTERM, old_term);
  if (g_stop_signal) log_info("stopped by signal %d after %lld frames", int(g_stop_signal), n);
  else if (runtime.quit_requested()) log_info("the game quit after %lld frames", n);
  return kExitOk;
}

int run_monkey_run(GameRuntime& runtime, long long events, std::ostream& out, std::ostream& err) {
  // The runtime's own seed also drives the monkey, so the one number in the messages covers both.
  const MonkeyResult result = run_monkey(runtime, events, runtime.seed());
  if (result.ok()) {
    out << "monkey: " << result.events << " events (" << result.taps << " taps on " << result.buttons_tapped
        << " different buttons, " << result.lever_moves << " lever moves, " << result.holds << " drive holds, "
        << result.levels_started << " levels started), no invariant broken (seed " << runtime.seed() << ")\n";
    return kExitOk;
  }
  const std::string script = replay_script(result, runtime.seed(), runtime.fps());
  const std::filesystem::path file = runtime.data_folder() / "monkey-replay.script";
  std::ofstream(file) << script;
  err << "monkey: seed " << runtime.seed() << ": after " << result.events << " events: " << result.broken << "\n"
      << "monkey: the replay script (also in " << file.string() << "):\n"
      << script;
  return kExitFailure;
}

int run_headless(const CommandLine& line) {
  std::ifstream script_file;
  std::filesystem::path folder;
  if (const int code = open_run_inputs(line, script_file, folder); code != kExitOk) return code;
  const std::uint64_t seed = line.seed ? *line.seed : fresh_seed();
  GameRuntime runtime({folder, line.fps, seed, line.ads});
  if (!runtime.start()) {
    std::cerr << "bayline: the build order is empty: there is no scene to run\n";
    return kExitFailure;
  }
  // The first option set in this order wins, and --frames matters only to the list and plain runs.
  if (line.script) {
    std::istream& in = *line.script == "-" ? std::cin : script_file;
    return run_script(runtime, in, std::cout, std::cerr);
  }
  if (line.list) return run_list(runtime, line.frames, std::cout, std::cerr);
  if (line.autopilot) return run_autopilot(runtime, std::cout, std::cerr);
  if (line.monkey) return run_monkey_run(runtime, *line.monkey, std::cout, std::cerr);
  return run_frames(runtime, line.frames);
}

}  // namespace bl

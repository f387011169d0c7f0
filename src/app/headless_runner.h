// The headless runner: the game's scenes with no window, at a fixed frame time of 1 / fps seconds,
// from scene 0 of the build order. One of five runs:
//   --script FILE|-  the script drives the game (app/script_runner.h)
//   --list           boot until the last scene of the build order has loaded and run its first
//                    frame (at most --frames N frames, by default 60 s of game time), then print
//                    the scene tree on standard output
//   --autopilot      every open level played by the automatic driver (app/autopilot.h)
//   --monkey N       N events of random taps and drive inputs (app/monkey.h)
//   none of these    run until the game quits, --frames N frames pass, or SIGINT / SIGTERM
// Standard output carries only what a script prints (dump, list) or the --list tree; the log and
// every error go to standard error.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/command_line.h"

namespace bl {

class GameRuntime;

enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// The whole run for a parsed command line with --headless; returns the exit code.
int run_headless(const CommandLine& line);

// A seed for a run that names none.
std::uint64_t fresh_seed();
// What every run needs before its runtime: --script FILE opened into `script` (nothing to open for
// "-" or no script), checked before anything touches the data folder, then the data folder made
// ready in `folder`. kExitOk, or the exit code with the reason on standard error (a folder given as
// the script, a file that cannot be read, a data folder that cannot be made).
int open_run_inputs(const CommandLine& line, std::ifstream& script, std::filesystem::path& folder);

// The three runs on a started runtime, for tests.
int run_script(GameRuntime& runtime, std::istream& script, std::ostream& out, std::ostream& err);
int run_list(GameRuntime& runtime, std::optional<long long> max_frames, std::ostream& out, std::ostream& err);
int run_frames(GameRuntime& runtime, std::optional<long long> frames);
// --monkey: the monkey's run; a success line on `out`, or the seed, what broke and the replay
// script on `err` (the script also goes to monkey-replay.script in the data folder).
int run_monkey_run(GameRuntime& runtime, long long events, std::ostream& out, std::ostream& err);

}  // namespace bl

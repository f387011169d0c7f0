// run_window and the window's script command:
//   screenshot FILE    saves the frame on show as a PNG (a window run only; headless says so)
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/autopilot.h"
#include "app/headless_runner.h"
#include "app/runtime.h"
#include "app/script_registry.h"
#include "app/script_runner.h"
#include "app/window_runner.h"
#include "flow/help_card.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace bl {

namespace {

bool cmd_screenshot(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  GameWindow* window = GameWindow::attached_to(call.runtime);
  if (!window) return call.fail("a screenshot needs the window; this run is headless (run without --headless)");
  std::string error;
  if (!window->screenshot(call.arg(0), error)) return call.fail(error);
  return true;
}

// The size and fullscreen of the last run, unless the command line says otherwise.
WindowOptions options_from(const CommandLine& line, const PrefStore& prefs) {
  WindowOptions o;
  o.width = std::clamp(prefs.get_int("WindowWidth", 1280), 320, 16384);
  o.height = std::clamp(prefs.get_int("WindowHeight", 720), 240, 16384);
  o.fullscreen = prefs.get_int("WindowFullscreen", 0) != 0;
  o.gles = line.gles;
  if (line.window_width) {
    o.width = *line.window_width;
    o.height = *line.window_height;
    o.fullscreen = false;
  }
  return o;
}

int say_no_display(const std::string& why) {
  std::cerr << "bayline: no display to open a window on (" << why << "); run with --headless to play without one\n";
  return kExitUsage;
}

}  // namespace

void register_window_script() {
  register_script_command("screenshot", "screenshot FILE", cmd_screenshot);
}

int run_window(const CommandLine& line) {
  std::ifstream script_file;
  std::filesystem::path folder;
  if (const int code = open_run_inputs(line, script_file, folder); code != kExitOk) return code;
  std::string error;
  // Before anything else runs, so that a run with no display says one line and nothing more.
  if (!GameWindow::display_available(error)) return say_no_display(error);
  const std::uint64_t seed = line.seed ? *line.seed : fresh_seed();
  // A player at the window sees the adverts and closes them; a script or the demo drives the game
  // unattended, so there they stay off the screen, as in a headless run, unless --ads asks.
  const bool adverts_on_screen = line.ads || (!line.script && !line.autopilot);
  GameRuntime runtime({folder, line.fps, seed, adverts_on_screen});

  bool no_display = false;
  std::unique_ptr<GameWindow> window = GameWindow::open(options_from(line, runtime.prefs()), error, no_display);
  if (!window) {
    if (no_display) return say_no_display(error);
    std::cerr << "bayline: " << error << '\n';
    return kExitFailure;
  }
  window->attach(runtime);
  // A player in the window gets the how-to-play card before their first level.
  HelpCard::open_before_first_level = true;
  if (!runtime.start()) {
    std::cerr << "bayline: the build order is empty: there is no scene to run\n";
    return kExitFailure;
  }
  int code = kExitOk;
  if (line.script) {
    std::istream& in = *line.script == "-" ? std::cin : script_file;
    code = run_script(runtime, in, std::cout, std::cerr);
  } else if (line.autopilot) {
    // The demo in real time; the window closes when it has played every open level. Plans are made
    // while the frames go on, so the window never stands still while the driver thinks.
    Autopilot pilot(runtime, std::cout, 1 << 30, autodrive::PlanWait::Background);
    window->set_rest_when_still(false);
    while (!pilot.finished() && !runtime.quit_requested() && !window->close_requested()) {
      pilot.before_frame();
      window->real_time_frame();
      pilot.after_frame();
    }
    if (!pilot.error().empty()) std::cerr << "autopilot: " << pilot.error() << '\n';
    code = pilot.error().empty() && pilot.parked() == pilot.played() ? kExitOk : kExitFailure;
  } else {
    // Sound for a player at the window; scripted runs (screenshots, tests) stay silent and never
    // wait on an audio device.
    runtime.audio().open_device();
    long long n = 0;
    while (!runtime.quit_requested() && !window->close_requested() && (!line.frames || n < *line.frames)) {
      window->real_time_frame();
      ++n;
    }
    log_info("window: closed after %lld frames", n);
  }
  window->detach();
  return code;
}

}  // namespace bl

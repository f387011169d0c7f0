// The `bayline` command line.
//
//   bayline [--window WxH] [--gles] [--data-dir DIR] [--seed N] [--script FILE|-] [--frames N] [--ads]   (a window)
//   bayline --headless [--data-dir DIR] [--fps N] [--seed N] [--script FILE|-] [--list] [--frames N] [--ads]
//   bayline --import-picture FILE [--data-dir DIR]
//   bayline --headless --monkey N [--seed S] [--data-dir DIR]
//   bayline --headless --autopilot [--data-dir DIR]
//   bayline --help
//
// Each flag takes its value as the next word or after '=' (--fps=30). A flag given twice keeps the
// last value.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bl {

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool list = false;
  bool ads = false;  // house adverts on screen in a headless, scripted or demo run
  std::optional<std::filesystem::path> data_dir;
  int fps = 60;
  std::optional<std::uint64_t> seed;  // none: a fresh seed, logged so the run can be repeated
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<long long> frames;    // none: run until the game quits
  std::optional<std::filesystem::path> import_picture;  // the player's picture to bring in
  bool autopilot = false;             // the game plays every open level as a demo (app/autopilot.h)
  std::optional<long long> monkey;    // events of random taps and drive inputs (app/monkey.h)
  std::optional<int> window_width;    // --window WxH: the window's size, over the saved one
  std::optional<int> window_height;
  bool gles = false;                  // --gles: the window asks for GL ES 3.0 first (as a phone has)
};

// False, with `error` set to one line naming the flag and what was wrong, for a bad command line.
bool parse_command_line(int argc, const char* const* argv, CommandLine& out, std::string& error);

// The usage text, several lines, ending in a newline.
std::string usage_text();

}  // namespace bl

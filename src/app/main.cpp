// bayline: the game. See app/command_line.h for the flags, app/window_runner.h and
// app/headless_runner.h for the runs.
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/picture_command.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  bl::CommandLine line;
  std::string error;
  if (!bl::parse_command_line(argc, argv, line, error)) {
    std::cerr << "bayline: " << error << "\n\n" << bl::usage_text();
    return bl::kExitUsage;
  }
  if (line.help) {
    std::cout << bl::usage_text();
    return bl::kExitOk;
  }
  if (line.import_picture) return bl::run_import_picture(line);
  return line.headless ? bl::run_headless(line) : bl::run_window(line);
}

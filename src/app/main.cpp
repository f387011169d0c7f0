// bayline: the game. See app/command_line.h for the flags and app/headless_runner.h for the runs.
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/picture_command.h"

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
  if (!line.headless) {
    std::cerr << "bayline: the window runner is not built yet; run with --headless\n\n" << bl::usage_text();
    return bl::kExitUsage;
  }
  return bl::run_headless(line);
}

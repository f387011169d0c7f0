/*
 * Resolves the data folder, sends the log to a file there, runs the import against the
 * saved-progress store and turns its outcome into one terminal line and an exit code.
 */
#include "app/picture_command.h"

#include <iostream>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/runtime.h"
#include "garage/picture_import.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace bl {

int run_import_picture(const CommandLine& line) {
  std::filesystem::path folder;
  std::string error;
  if (!resolve_data_folder(line.data_dir, folder, error)) {
    std::cerr << "bayline: " << error << '\n';
    return kExitFailure;
  }
  // The terminal gets the one line below; the details go to the device log.
  log_open_file(folder / GameRuntime::kLogName);
  log_set_quiet(true);
  std::string message;
  bool ok = false;
  {
    // The inner block releases the store before the outcome is logged and while the log file is
    // still open.
    const auto prefs = PrefStore::open(folder / GameRuntime::kPrefsName);
    ok = import_picture(*line.import_picture, folder, *prefs, message);
  }
  log_info("picture: %s", message.c_str());
  log_close_file();
  log_set_quiet(false);
  (ok ? std::cout : std::cerr) << "bayline: " << message << '\n';
  return ok ? kExitOk : kExitFailure;
}

}  // namespace bl

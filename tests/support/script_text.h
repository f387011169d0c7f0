// Runs lines of script on a runtime, as the --script flag does, for the fixtures that drive a game.
#pragma once
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_runner.h"

namespace bl::test {

// The first failure (empty when every line ran); what the script printed goes to `output`.
inline std::string run_script_text(GameRuntime& runtime, const std::string& text, std::string* output = nullptr) {
  std::ostringstream out, err;
  ScriptRunner runner(runtime, out, err);
  std::istringstream in(text);
  runner.run(in);
  if (output) *output = out.str();
  return runner.error();
}

}  // namespace bl::test

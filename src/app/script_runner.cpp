#include "app/script_runner.h"

#include <istream>
#include <ostream>
#include <vector>

#include "app/script_registry.h"
#include "app/script_words.h"

namespace bl {

ScriptRunner::ScriptRunner(GameRuntime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(&runtime), out_(&out), err_(&err) {}

bool ScriptRunner::run(std::istream& script) {
  std::string line;
  std::uint64_t number = 0;  // a generated script may run past 2^31 lines
  while (std::getline(script, line)) {
    ++number;
    if (!run_line(line, number)) return false;
  }
  if (script.bad()) return fail("", number + 1, "reading the script failed");
  return true;
}

bool ScriptRunner::run_line(std::string_view line, std::uint64_t line_number) {
  // The line as it will be quoted back: without the newline or trailing blanks.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  std::vector<ScriptWord> words;
  std::string error;
  if (!split_script_line(line, words, error)) return fail(line, line_number, error);
  if (words.empty()) return true;

  // Two-word names ("expect active") first, then one-word names.
  const ScriptCommand* command = nullptr;
  std::size_t name_words = 1;
  if (words.size() >= 2 && !words[0].quoted && !words[1].quoted) {
    command = find_script_command(words[0].text + " " + words[1].text);
    if (command) name_words = 2;
  }
  if (!command && !words[0].quoted) command = find_script_command(words[0].text);
  if (!command) return fail(line, line_number, "unknown command '" + words[0].text + "'");

  // A copy: a handler may register commands, and the table may move while it runs.
  const ScriptCommand run = *command;
  ScriptCall call(*runtime_, std::vector<ScriptWord>(words.begin() + std::ptrdiff_t(name_words), words.end()),
                  run.usage, *out_);
  ++lines_run_;
  if (!run.handler(call))
    return fail(line, line_number, call.error().empty() ? std::string("failed") : call.error());
  return true;
}

bool ScriptRunner::fail(std::string_view line, std::uint64_t line_number, const std::string& what) {
  error_ = "script:" + std::to_string(line_number) + ": " + std::string(line) + ": " + what;
  out_->flush();
  *err_ << error_ << '\n';
  err_->flush();
  return false;
}

}  // namespace bl

// Runs a script against a runtime, line by line. The language: one command per line (see
// app/script_commands.h for the built-ins, app/script_registry.h for adding more), blank lines and
// lines starting with '#' are skipped, words are split as app/script_words.h says.
//
// The first failing line stops the script with one message on the error stream:
//   script:12: expect active Canvas/GaragePanel: 'Canvas/GaragePanel' is inactive
// An unknown command or a bad argument is such a failure, never a skip.
//
// The script starts after the runtime's first scene is built and before its first frame.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace bl {

class GameRuntime;

class ScriptRunner {
 public:
  // `out` gets what dump and list print; `err` gets the failure message.
  ScriptRunner(GameRuntime& runtime, std::ostream& out, std::ostream& err);

  // Every line of `script` in turn; false at the first line that fails.
  bool run(std::istream& script);
  // One line, numbered `line_number` in messages; false when it fails.
  bool run_line(std::string_view line, std::uint64_t line_number);

  // The message of the failure ("script:N: <line>: <what>"), empty while nothing failed.
  const std::string& error() const { return error_; }
  std::uint64_t lines_run() const { return lines_run_; }

 private:
  bool fail(std::string_view line, std::uint64_t line_number, const std::string& what);

  GameRuntime* runtime_;
  std::ostream* out_;
  std::ostream* err_;
  std::string error_;
  std::uint64_t lines_run_ = 0;
};

}  // namespace bl

#include "app/script_runner.h"

#include <istream>
#include <string>
#include <ostream>
#include <vector>

#include "app/script_registry.h"
#include "app/script_words.h"

namespace bl {

namespace {

// A script line is a command and a few words; a line this long is not a script (a device or a
// binary file read by mistake) and is refused before it can take the memory.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// How much of a line, or of a word in a message, an error quotes back.
constexpr std::size_t kQuoteBytes = 120;

// Reads one line into `line` without its newline, up to kMaxLineBytes. False at the end of the
// stream with nothing read; `too_long` when the line went past the limit (the rest of it is not read).
bool read_line(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    if (line.size() == kMaxLineBytes) {
      too_long = true;
      return true;
    }
    line.push_back(char(c));
  }
}

std::string quote_short(std::string_view text) {
  if (text.size() <= kQuoteBytes) return std::string(text);
  return std::string(text.substr(0, kQuoteBytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

ScriptRunner::ScriptRunner(GameRuntime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(&runtime), out_(&out), err_(&err) {}

bool ScriptRunner::run(std::istream& script) {
  std::string line;
  std::uint64_t number = 0;  // a generated script may run past 2^31 lines
  bool too_long = false;
  while (read_line(script, line, too_long)) {
    ++number;
    if (too_long) return fail(line, number, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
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
  error_ = "script:" + std::to_string(line_number) + ": " + quote_short(line) + ": " + quote_short(what);
  out_->flush();
  *err_ << error_ << '\n';
  err_->flush();
  return false;
}

}  // namespace bl

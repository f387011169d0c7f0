// The real `bayline` program: a script on standard input against the game's own build order, its
// exit codes, and its refusal of bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "runner/runner_fixture.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// The tests start the built program through the shell inside a temporary folder and judge it from
// outside, by exit code, standard output and standard error. run_bayline writes the input to a
// file, redirects both outputs to files, waits for the program to end and reads the files back
// into a Result. Runs that share a folder overwrite these three files, while what the program
// stored under its data folder stays, which is how a second run can look for the progress of the
// first.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Reads the bytes unchanged. A file that cannot be opened reads as an empty string, with no error
// of its own.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Within single quotes the shell expands nothing, so a path with blanks or `$` arrives whole. A
// quote in the text closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the program with `args` (already quoted for the shell) and `input` on its standard input.
Result run_bayline(const fs::path& work, const std::string& args, const std::string& input = "") {
  const fs::path in = work / "stdin.txt", out = work / "stdout.txt", err = work / "stderr.txt";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the shell opens it for reading.
  std::ofstream(in, std::ios::binary) << input;
  // `args` goes in unquoted so that the shell splits it into words. The two outputs go to separate
  // files, so a stray message on one cannot hide in the other.
  const std::string command = shell_quoted(BAYLINE_BINARY) + " " + args + " < " + shell_quoted(in) + " > " +
                              shell_quoted(out) + " 2> " + shell_quoted(err);
  const int status = std::system(command.c_str());
  Result r;
  // std::system returns a wait status, not the exit code, so the code has to be unpacked. -1 marks
  // a command that did not exit normally and equals none of the codes expected below.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

TEST(Binary, AScriptOnStandardInputDrivesTheGameAndItsProgressStays) {
  TempFolder work;
  const fs::path data = work.path() / "data";
  const std::string args = "--headless --seed 3 --data-dir " + shell_quoted(data) + " --script -";

  // Six lines: a comment, two stores, three frames, a check and the dump. Exit code 0 therefore
  // also says that the `expect` line passed.
  const Result first = run_bayline(work.path(), args,
                                    "# check the runner end to end\n"
                                    "pref-int RunnerCheck 1234\n"
                                    "pref-str RunnerText \"two words\"\n"
                                    "frames 3\n"
                                    "expect pref RunnerCheck 1234\n"
                                    "dump\n");
  ASSERT_EQ(first.code, 0) << first.err;
  // With exceptions turned off, text that is not JSON gives a discarded value, for which
  // is_object() is false. The test then fails with the output shown instead of throwing.
  const nlohmann::json dump = nlohmann::json::parse(first.out, nullptr, false);
  ASSERT_TRUE(dump.is_object()) << "standard output must hold only the dump:\n" << first.out;
  EXPECT_EQ(dump["prefs"]["RunnerCheck"], 1234);
  EXPECT_EQ(dump["prefs"]["RunnerText"], "two words");
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_TRUE(dump["scene"].is_string());
  EXPECT_TRUE(dump["active"].is_array());
  EXPECT_TRUE(dump["texts"].is_object());
  EXPECT_TRUE(dump["analytics"].is_array());
  EXPECT_TRUE(fs::exists(data / "progress.sqlite3"));
  EXPECT_TRUE(fs::exists(data / "bayline.log"));

  // A second run on the same folder sees the progress; a failing line gives exit 1 and its number.
  const Result second = run_bayline(work.path(), args,
                                    "expect pref RunnerText \"two words\"\n"
                                    "expect pref RunnerCheck 4321\n"
                                    "dump\n");
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find("script:2: expect pref RunnerCheck 4321: 'RunnerCheck' is 1234, expected 4321\n"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out, "") << "nothing after the failing line ran";
}

TEST(Binary, ListBootsTheGameIntoItsLastSceneAndPrintsTheTree) {
  TempFolder work;
  const Result r = run_bayline(work.path(), "--headless --list --data-dir " + shell_quoted(work.path() / "data"));
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  // Every line: an indented path, then its state.
  std::istringstream lines(r.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // The two blanks before the state matter: "  inactive" does not contain "  active", so the
    // three searches stay distinct.
    EXPECT_TRUE(line.find("  active") != std::string::npos || line.find("  inactive") != std::string::npos ||
                line.find("  hidden") != std::string::npos)
        << line;
  }
  EXPECT_GT(count, 1);
}

TEST(Binary, BadCommandLinesExitWithUsage) {
  TempFolder work;
  // A message that ends in a line break fixes the program's whole first line. The one for --list
  // with --script has none because the real message goes on after these words.
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--headless --fps 0", "bayline: --fps expects a whole number from 1 to 10000, got '0'\n"},
      {"--headless --fps sixty", "bayline: --fps expects a whole number from 1 to 10000, got 'sixty'\n"},
      {"--headless --frames", "bayline: --frames needs a value\n"},
      {"--headless --turbo", "bayline: unknown argument '--turbo'\n"},
      {"--headless --list --script -", "bayline: --list and --script do not go together"},
      {"--list", "bayline: --list needs --headless\n"},
      {"--headless --window 800x600", "bayline: --window does not go with --headless\n"},
      {"--window 100x100", "bayline: --window expects a size like 1280x720 (at least 320x240), got '100x100'\n"},
  };
  for (const auto& c : cases) {
    const Result r = run_bayline(work.path(), c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    // rfind with position 0 can match at the start of the text alone, so this is a "starts with"
    // test. The usage text may follow the message.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("usage: bayline --headless"), std::string::npos) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }

  // No display: one line that names --headless, and nothing else happens.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = driver ? driver : "";
  // The child process inherits this environment, so a driver name that does not exist makes
  // opening a window fail even on a machine with a display.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const Result no_display = run_bayline(work.path(), "--data-dir " + shell_quoted(work.path() / "data"));
  // An unset variable is removed again rather than set to an empty text, so later tests in this
  // process find the environment as it was.
  if (driver) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(no_display.code, 2);
  EXPECT_EQ(no_display.err.rfind("bayline: no display to open a window on", 0), 0u) << no_display.err;
  EXPECT_NE(no_display.err.find("--headless"), std::string::npos) << no_display.err;
  EXPECT_EQ(std::count(no_display.err.begin(), no_display.err.end(), '\n'), 1) << no_display.err;

  // A script that cannot be opened gives 2, like a bad command line. Code 1 is what a script gives
  // when one of its lines fails.
  const Result missing = run_bayline(work.path(), "--headless --script " + shell_quoted(work.path() / "none.txt"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot open script"), std::string::npos) << missing.err;

  const Result folder = run_bayline(work.path(), "--headless --script " + shell_quoted(work.path()));
  EXPECT_EQ(folder.code, 2);
  EXPECT_NE(folder.err.find("it is a folder, not a script file"), std::string::npos) << folder.err;

  // A device is refused at once instead of read until memory runs out.
  const Result device = run_bayline(work.path(), "--headless --script /dev/zero");
  EXPECT_EQ(device.code, 2);
  EXPECT_NE(device.err.find("a character device, not a regular file"), std::string::npos) << device.err;

  // Help that was asked for goes to standard output with code 0, while the usage after a bad
  // command line goes to standard error with code 2.
  const Result help = run_bayline(work.path(), "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: bayline --headless", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("3 broken content"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace bl::test

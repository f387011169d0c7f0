// The command line: what parses, and a clear one-line message for what does not.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace bl {
namespace {

// The tests call the parser directly, without starting the program. parse puts the program's name
// in front, because argument zero is not an option, and passes the caller's CommandLine and error
// text through. Good lines are checked by the fields they set and bad lines by their exact
// message.
bool parse(std::vector<const char*> args, CommandLine& line, std::string& error) {
  args.insert(args.begin(), "bayline");
  return parse_command_line(int(args.size()), args.data(), line, error);
}

TEST(CommandLine, EveryFlagParses) {
  CommandLine line;
  std::string error;
  // Both ways of giving a value are mixed here: after a blank and after '='. The seed is 2^64 - 1,
  // the largest value 64 bits hold, so a parser that went through a signed type would fail.
  ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/d", "--fps=30", "--seed", "18446744073709551615", "--script",
                     "-"},
                    line, error))
      << error;
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.data_dir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(line.fps, 30);
  EXPECT_EQ(line.seed, 18446744073709551615ull);
  EXPECT_EQ(line.script, "-");
  EXPECT_FALSE(line.frames);

  // The same `line` is parsed into again. The frame rate returns from 30 to 60 and the seed is
  // unset, so nothing of the earlier parse may remain.
  ASSERT_TRUE(parse({"--headless", "--list", "--frames", "0"}, line, error)) << error;
  EXPECT_TRUE(line.list);
  // 0 is a value that was given, unlike the unset `frames` of the first parse.
  EXPECT_EQ(line.frames, 0);
  EXPECT_EQ(line.fps, 60) << "the default";
  EXPECT_FALSE(line.seed);

  ASSERT_TRUE(parse({"--headless", "--data-dir=--odd", "--script", "-"}, line, error)) << error;
  EXPECT_EQ(line.data_dir, std::filesystem::path("--odd")) << "after '=' a value may look like an option";

  ASSERT_TRUE(parse({"--window", "2400x1080", "--gles"}, line, error)) << error;
  EXPECT_TRUE(line.gles);
  EXPECT_EQ(line.window_width, 2400);
}

// The table covers unknown words, values that are missing, malformed or out of range, and flags
// that exclude one another. An empty value, as in `--fps=`, counts as missing.
TEST(CommandLine, BadLinesSayWhatIsWrong) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--headless", "--speed", "2"}, "unknown argument '--speed'"},
      {{"headless"}, "unknown argument 'headless'"},
      {{"--headless", "--fps"}, "--fps needs a value"},
      {{"--headless", "--fps="}, "--fps needs a value"},
      {{"--headless", "--fps", "0"}, "--fps expects a whole number from 1 to 10000, got '0'"},
      {{"--headless", "--fps", "-30"}, "--fps expects a whole number from 1 to 10000, got '-30'"},
      {{"--headless", "--fps", "60.5"}, "--fps expects a whole number from 1 to 10000, got '60.5'"},
      {{"--headless", "--seed", "x1"}, "--seed expects a whole number from 0 to 18446744073709551615, got 'x1'"},
      {{"--headless", "--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--headless", "--frames", "-5"}, "--frames expects a whole number of 0 or more, got '-5'"},
      {{"--headless", "--data-dir"}, "--data-dir needs a value"},
      // A value left out takes no option as one: a folder named "--ads" held a fresh store.
      {{"--headless", "--data-dir", "--ads"}, "--data-dir needs a value (got the option '--ads')"},
      {{"--import-picture", "--data-dir", "d"}, "--import-picture needs a value (got the option '--data-dir')"},
      {{"--headless", "--script", "--list"}, "--script needs a value (got the option '--list')"},
      {{"--headless", "--fps", "--frames", "3"}, "--fps needs a value (got the option '--frames')"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--gles"}, "--gles does not go with --headless (a headless run makes no GL context)"},
      {{"--headless", "--list", "--script", "a.txt"}, "--list and --script do not go together (a script can say `list`)"},
      {{"--headless", "--script", "a.txt", "--frames", "3"},
       "--frames does not go with --script (the script says how many frames to run)"},
  };
  // A fresh CommandLine and error text for each case keep one failure from showing up in the next.
  for (const auto& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parse(c.args, line, error)) << c.error;
    // The whole message is compared. It carries no "bayline: " in front, which the program's own
    // output does have.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace bl

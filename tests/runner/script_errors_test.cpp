// Every kind of bad line stops the script at that line, with the line and what was wrong.
#include <cctype>
#include <cstring>

#include "runner/runner_fixture.h"

namespace bl::test {
namespace {

// A table of failing script lines drives one parameterised test, which wraps a row in a small
// script, runs it through RunnerTest::run and compares the error text. The single tests after it
// cover what a row cannot express: a game that pauses or quits in the middle of a command, Windows
// line ends, very large line numbers and very long lines. Most of them also check that the game
// stopped where the message says, by the frame count or by a preference that must not have been
// written.
struct BadLine {
  const char* name;
  // May hold several lines with line breaks between them but none at the end, since the test adds
  // the last one. Empty means that there are none.
  const char* before;  // good lines run first
  const char* line;    // the line that must fail
  const char* what;    // the message after "script:N: <line>: "
  // Rows that leave this out get false and must match the whole message. With true, the message
  // need only start with `what`.
  bool what_is_a_prefix = false;  // for lists that other tests may lengthen
};

// Each case runs "frames 1", a comment, the `before` lines, the bad line, then a line that writes
// "After": the bad line's number is known and nothing after it may run.
const BadLine kBadLines[] = {
    {"unknown command", "", "jump 3", "unknown command 'jump'"},
    {"quoted command", "", "\"frames\" 1", "unknown command 'frames'"},
    {"not a number", "", "frames ten", "expected an integer, got 'ten'"},
    {"negative frame count", "", "frames -1", "the frame count must be from 0 to 10000000"},
    {"runaway frame count", "", "frames 20000000", "the frame count must be from 0 to 10000000"},
    {"digits glued to letters", "", "frames 3x", "expected an integer, got '3x'"},
    {"bad seconds", "", "seconds 1.5s", "expected a number, got '1.5s'"},
    {"infinite seconds", "", "seconds inf", "expected a number, got 'inf'"},
    {"negative seconds", "", "seconds -2", "the number of seconds cannot be negative"},
    {"too many arguments", "", "frames 1 2", "too many arguments (usage: frames N)"},
    {"too few arguments", "", "pref-int Coins", "too few arguments (usage: pref-int KEY VALUE)"},
    {"integer out of range", "", "pref-int Coins 99999999999", "'99999999999' is out of the range of a 32-bit integer"},
    {"missing root", "", "press Canvass/MainPanel/PlayBtn",
     "no object 'Canvass/MainPanel/PlayBtn' (no root object 'Canvass')"},
    {"missing child", "", "press Canvas/MainPanel/PlayButton",
     "no object 'Canvas/MainPanel/PlayButton' (no 'PlayButton' under 'Canvas/MainPanel')"},
    {"missing middle", "", "expect active Canvas/Garage/BackBtn",
     "no object 'Canvas/Garage/BackBtn' (no 'Garage' under 'Canvas')"},
    {"button under a hidden panel", "", "press Canvas/OtherPanel/BackBtn",
     "'Canvas/OtherPanel/BackBtn' is hidden: 'Canvas/OtherPanel' is inactive"},
    {"not a button", "", "press Canvas/MainPanel/Title", "'Canvas/MainPanel/Title' has no Button"},
    {"expect active fails", "", "expect active Canvas/OtherPanel", "'Canvas/OtherPanel' is inactive"},
    {"expect active of a hidden object", "", "expect active Canvas/OtherPanel/Label",
     "'Canvas/OtherPanel/Label' is hidden: 'Canvas/OtherPanel' is inactive"},
    {"expect inactive fails", "", "expect inactive Canvas/MainPanel/PlayBtn", "'Canvas/MainPanel/PlayBtn' is active"},
    {"expect pref, other integer", "call TestMenu.AddCoins 5", "expect pref Coins 99", "'Coins' is 5, expected 99"},
    {"expect pref, integer against text", "call TestMenu.AddCoins 5", "expect pref Coins five",
     "'Coins' holds the integer 5; 'five' is not an integer"},
    {"expect pref, other text", "pref-str Name Ann", "expect pref Name \"Ann B\"",
     "'Name' is \"Ann\", expected \"Ann B\""},
    {"expect pref, not stored", "", "expect pref Coins 0", "'Coins' is not stored"},
    {"expect text fails", "", "expect text Canvas/MainPanel/Title \"Hello\"",
     "the text is \"Welcome\", expected \"Hello\""},
    {"expect text without a label", "", "expect text Canvas/MainPanel \"x\"", "'Canvas/MainPanel' has no Text"},
    {"unknown expectation", "", "expect colour Canvas",
     "unknown expectation 'colour' (known: active, inactive, pref, text", true},
    {"unterminated quote", "", "pref-str Name \"Ann", "unterminated quote (opened at column 15)"},
    {"quote inside a word", "", "pref-str Name An\"n\"", "a quote inside a word (column 17); quote the whole word"},
    {"text glued to a quote", "", "pref-str Name \"Ann\"x",
     "a quoted text must be followed by a blank (column 20)"},
    {"unknown escape", "", "pref-str Name \"A\\nB\"",
     "unknown escape '\\n' in a quoted text (only \\\" and \\\\ are known)"},
    {"call of an unknown operation", "", "call TestMenu.Fly",
     "TestMenu has no operation 'Fly' (it has: Open, Back, AddCoins, SetTitle, SetTimeScale, Pause, Quit, "
     "LevelStart)"},
    {"call of an unknown component", "", "call Nobody.Run", "no operations are registered for 'Nobody'"},
    {"call without a dot", "", "call TestMenu", "expected Component.Operation, got 'TestMenu'"},
    {"call of a component not in the scene", "", "call Ghost.Boo", "no Ghost in the scene"},
    {"call on a hidden component", "", "call TestExtras.Ping",
     "'Canvas/OtherPanel/Extras' is hidden: 'Canvas/OtherPanel' is inactive"},
    {"argument of the wrong kind", "", "call TestMenu.AddCoins many",
     "TestMenu.AddCoins expects an integer, got 'many'"},
    {"float argument of the wrong kind", "", "call TestMenu.SetTimeScale fast",
     "TestMenu.SetTimeScale expects a number, got 'fast'"},
    {"missing argument", "", "call TestMenu.AddCoins", "TestMenu.AddCoins expects an integer"},
    {"argument to an operation that takes none", "", "call TestMenu.Open 3",
     "TestMenu.Open takes no argument, got '3'"},
    {"seconds while paused", "call TestMenu.Pause", "seconds 1",
     "the time scale is 0 (the game is paused): game time stands still; use `frames N` instead"},
    {"seconds at a crawl", "call TestMenu.SetTimeScale 0.000001", "seconds 1000",
     "at time scale 1e-06 that takes more than 10000000 frames"},
    {"frames after the game quit", "frames 1\ncall TestMenu.Quit", "frames 1", "the game has quit (at frame 2)"},
    {"value without a slider", "", "value Canvas/MainPanel 0.5", "'Canvas/MainPanel' has no Slider or ScrollBar"},
    {"value of a hidden slider", "", "value Canvas/OtherPanel/Volume 0.5",
     "'Canvas/OtherPanel/Volume' is hidden: 'Canvas/OtherPanel' is inactive"},
    {"place with a bad coordinate", "", "place Car 1 two 3 0", "expected a number, got 'two'"},
    {"input without a value", "", "input Steer", "too few arguments (usage: input NAME VALUE)"},
    {"dump with an argument", "", "dump all", "too many arguments (usage: dump)"},
};

// The fixture's SetUp runs anew for each row, so coins or a pause set up by one row cannot reach
// another.
class ScriptErrors : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ScriptErrors, StopAtTheLineWithWhatWasWrong) {
  const BadLine& c = GetParam();
  std::string script = "frames 1\n# then\n";
  int line = 3;
  if (*c.before) {
    script += std::string(c.before) + "\n";
    line += 1 + int(std::count(c.before, c.before + std::strlen(c.before), '\n'));
  }
  script += std::string(c.line) + "\npref-int After 1\n";

  EXPECT_FALSE(run(script));
  const std::string expected = "script:" + std::to_string(line) + ": " + c.line + ": " + c.what;
  if (c.what_is_a_prefix)
    EXPECT_EQ(err.str().rfind(expected, 0), 0u) << err.str();
  else
    EXPECT_EQ(err.str(), expected + "\n");
  // The last script line would store "After", so its absence shows that the script stopped at the
  // bad line.
  EXPECT_FALSE(runtime->prefs().has("After")) << "a line after the failure ran";
}

// The row's name becomes part of the test's name, so two rows whose names differ only in
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Table, ScriptErrors, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "expect pref, other text" becomes "expect_pref__other_text". The cast
                           // is needed because isalnum is undefined for negative char values.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Pauses or quits the game in its 30th frame.
class StopAtFrame30 final : public Component {
  BL_COMPONENT(StopAtFrame30)
 public:
  // True makes the component quit the game, false makes it set the time scale to 0.
  explicit StopAtFrame30(bool quit) : quit_(quit) {}

 protected:
  void update() override {
    // A lower bound rather than an exact match: the component would act again in any later frame
    // that updates it.
    if (engine().time().frame_count < 30) return;
    if (quit_)
      engine().app().quit();
    else
      engine().set_time_scale(0.f);
  }

 private:
  bool quit_;
};

// A pause that begins while `seconds` runs must end the command, not hang it.
TEST_F(RunnerTest, APauseDuringSecondsEndsItWithAnError) {
  // The fixture has already started the runtime, so the object joins a running scene and is there
  // before the script's first frame.
  runtime->engine().create("Pauser").add<StopAtFrame30>(false);
  EXPECT_FALSE(run("seconds 2\n"));
  // The fixture runs at 60 frames a second, so 2 seconds would need 120 frames. The pause comes in
  // frame 30, and 30 / 60 gives the 0.5 seconds in the message.
  EXPECT_EQ(err.str(), "script:1: seconds 2: the game paused (time scale 0) after 0.5 of 2 seconds\n");
}

TEST_F(RunnerTest, AQuitDuringFramesEndsThemWithAnError) {
  runtime->engine().create("Quitter").add<StopAtFrame30>(true);
  EXPECT_FALSE(run("frames 60\n"));
  // The frame in which the game quits counts as run: 30 of 60, not 29.
  EXPECT_EQ(err.str(), "script:1: frames 60: the game quit at frame 30, after 30 of 60 frames\n");
  // No further frame may run after the quit, though the command asked for 30 more.
  EXPECT_EQ(runtime->engine().time().frame_count, 30u);
}

// A script saved with Windows line ends runs as any other, and a failing line is quoted as it
// reads, without the carriage return.
TEST_F(RunnerTest, ACrlfScriptQuotesAFailingLineWithoutItsCarriageReturn) {
  // The carriage return follows a number, a comment, a trailing blank and an object path in turn.
  // If it stayed on the line, "2\r" would not read as an integer and the path would be quoted with
  // it.
  EXPECT_FALSE(run("frames 2\r\n# then\r\npref-int Before 1 \r\npress Canvas/Nowhere\r\npref-int After 1\r\n"));
  EXPECT_EQ(err.str(), "script:4: press Canvas/Nowhere: no object 'Canvas/Nowhere' (no 'Nowhere' under 'Canvas')\n");
  EXPECT_EQ(runtime->engine().time().frame_count, 2u);
  // The default of 0 differs from the stored 1, so a line that was skipped would show.
  EXPECT_EQ(runtime->prefs().get_int("Before", 0), 1);
  EXPECT_FALSE(runtime->prefs().has("After"));
}

// Line numbers count in 64 bits: a generated script may run past 2^31 lines.
TEST_F(RunnerTest, LineNumbersPastTwoToThe31stAreReportedWhole) {
  // run_line takes the line number from its caller, so the test need not feed in three billion
  // lines.
  ScriptRunner runner(*runtime, out, err);
  // 3000000000 is above 2147483647, the largest signed 32-bit value. Cut to 32 bits it would be
  // reported as -1294967296.
  EXPECT_FALSE(runner.run_line("bogus", 3'000'000'000ull));
  EXPECT_EQ(runner.error(), "script:3000000000: bogus: unknown command 'bogus'") << runner.error();
}

// A line past the limit (a binary file given as a script) stops the script without reading the
// rest of it, and the message quotes a short prefix, not the line; so does any failing long line.
TEST_F(RunnerTest, AHugeLineFailsWithAShortQuote) {
  // 50 MiB on one line, far past the limit of 65536 bytes. The message gives 65536 as the length
  // and not 52428800, because reading ends at the limit.
  EXPECT_FALSE(run("frames 1\n" + std::string(50 * 1024 * 1024, 'x') + "\npref-int After 1\n"));
  // The quote is the first 120 characters, then dots and the length. Only the start of the message
  // is compared.
  EXPECT_EQ(err.str().rfind("script:2: " + std::string(120, 'x') + "... (65536 bytes): the line is longer than 65536 bytes",
                            0),
            0u)
      << err.str().substr(0, 300);
  // Well above the roughly 200 characters of the expected text, yet far below what quoting the
  // line would take.
  EXPECT_LT(err.str().size(), 400u);
  EXPECT_FALSE(runtime->prefs().has("After"));

  // At 60005 bytes this line is under the limit, so it is read whole and fails as an unknown
  // command. That message names the command as well as the line, so both have to be shortened.
  // `run` empties `err` first, so the earlier message is not counted.
  EXPECT_FALSE(run("bogus" + std::string(60000, 'y') + "\n"));
  EXPECT_LT(err.str().size(), 400u) << "the unknown command is quoted short too";
  EXPECT_EQ(err.str().rfind("script:1: bogusyyy", 0), 0u);
}

}  // namespace
}  // namespace bl::test

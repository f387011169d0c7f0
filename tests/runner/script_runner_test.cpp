// Scripts that pass: each command does what it says, and dump prints JSON holding the game's state.
#include <nlohmann/json.hpp>

#include "app/script_registry.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "runner/runner_fixture.h"

namespace bl::test {
namespace {

using nlohmann::json;

// A null value has no elements to loop over, so a list absent from the dump gives false. The check
// that BackBtn is in the active list is what proves the list is there, which gives the two
// negative checks after it their meaning.
bool contains(const json& array, const std::string& value) {
  for (const auto& v : array)
    if (v == value) return true;
  return false;
}

TEST_F(RunnerTest, AWalkThroughTheMenuPassesAndItsDumpHoldsTheState) {
  // The lines build on each other: AddCoins 250 and then -50 must leave the Coins pref at 200, and
  // the panel checks after the press depend on PlayBtn having swapped the two panels. A trailing
  // comment and escaped quotes and backslashes are mixed in to exercise the parser.
  const bool ok = run(R"(# a walk through the menu
frames 2

expect active Canvas/MainPanel
expect inactive Canvas/OtherPanel
expect text Canvas/MainPanel/Title "Welcome"
press Canvas/MainPanel/PlayBtn
expect active Canvas/OtherPanel/BackBtn
expect inactive Canvas/MainPanel/Title
expect pref Opened 1
call TestMenu.AddCoins 250   # a trailing comment
call TestMenu.AddCoins -50
expect pref Coins 200
call TestMenu.SetTitle "Hello \"you\" \\ there"
expect text Canvas/MainPanel/Title "Hello \"you\" \\ there"
pref-str Name "two words"
expect pref Name "two words"
pref-int Level 7
input "Mouse X" -0.5
value Canvas/OtherPanel/Volume 0.25
place Car 1 2 3 90
call TestMenu.LevelStart 3
dump
)");
  ASSERT_TRUE(ok) << err.str();
  EXPECT_EQ(err.str(), "");

  const std::string text = out.str();
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one dump, one line: " << text;
  // With exceptions turned off, malformed text yields a discarded value instead of throwing, so
  // the is_object check reports it along with the text.
  const json dump = json::parse(text, nullptr, false);
  ASSERT_TRUE(dump.is_object()) << text;

  EXPECT_EQ(dump["prefs"]["Coins"], 200);
  EXPECT_EQ(dump["prefs"]["Name"], "two words");
  EXPECT_EQ(dump["prefs"]["Level"], 7);
  // The script never writes this pref itself: setting the Volume control to 0.25 is expected to
  // store 25.
  EXPECT_EQ(dump["prefs"]["Volume"], 25);

  EXPECT_TRUE(contains(dump["active"], "Canvas/OtherPanel/BackBtn"));
  EXPECT_FALSE(contains(dump["active"], "Canvas/MainPanel"));
  EXPECT_FALSE(contains(dump["active"], "Canvas/Late"));
  EXPECT_EQ(dump["texts"]["Canvas/OtherPanel/Label"], "Other");
  EXPECT_FALSE(dump["texts"].contains("Canvas/MainPanel/Title")) << "a hidden label is not in the texts";

  ASSERT_EQ(dump["analytics"].size(), 1u);
  EXPECT_EQ(dump["analytics"][0]["status"], "Start");
  EXPECT_EQ(dump["analytics"][0]["progression"], "LevelStart");
  EXPECT_EQ(dump["analytics"][0]["score"], 3);

  EXPECT_EQ(dump["scene"], "main");
  EXPECT_EQ(dump["frame"], 2);
  // Two frames at 60 per second come to about 0.0333 s of game time.
  EXPECT_NEAR(dump["time"].get<double>(), 2.0 / 60.0, 1e-6);

  // What the dump does not show.
  EXPECT_FLOAT_EQ(runtime->input().axis("Mouse X"), -0.5f);
  const Object* car = runtime->engine().find_path("Car");
  EXPECT_NEAR(glm::distance(car->position(), Vec3(1, 2, 3)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::distance(car->forward(), kRight), 0.f, 1e-5f) << "a yaw of 90 turns forward to the right";
}

TEST_F(RunnerTest, SecondsRunGameTimeAtTheTimeScale) {
  // The menu starts in the first frame and shows Canvas/Late 2.2 s of game time later.
  ASSERT_TRUE(run("frames 1\nseconds 2.1\nexpect inactive Canvas/Late\nseconds 0.1\nexpect active Canvas/Late\n"))
      << err.str();
  // At 60 frames a second, 2.1 s is 126 frames and 0.1 s is 6, which with the first frame makes
  // 133.
  EXPECT_EQ(runtime->engine().time().frame_count, 1u + 132u);

  ASSERT_TRUE(run("call TestMenu.SetTimeScale 0.5\nseconds 1\n")) << err.str();
  EXPECT_EQ(runtime->engine().time().frame_count, 133u + 120u) << "one game second at half speed is 120 frames";
}

TEST_F(RunnerTest, PlaceMovesAFallingBodyAtOnceAndStopsIt) {
  Object& crate = runtime->engine().create("Crate");
  crate.set_position(Vec3(0, 20, 0));
  crate.add<BoxCollider>();
  RigidBody& body = crate.add<RigidBody>();
  // Half a second of falling gives the body a clear downward speed, so the zero speed expected
  // after the place command shows a real change.
  ASSERT_TRUE(run("frames 30\n")) << err.str();
  ASSERT_TRUE(body.in_world());
  ASSERT_LT(body.velocity().y, -1.f) << "the crate falls";

  ASSERT_TRUE(run("place Crate 5 10 -2 180\n")) << err.str();
  EXPECT_NEAR(glm::distance(body.simulated_position(), Vec3(5, 10, -2)), 0.f, 1e-4f) << "before any frame";
  EXPECT_NEAR(glm::length(body.velocity()), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(crate.forward(), -kForward), 0.f, 1e-5f);
}

TEST_F(RunnerTest, ListPrintsEveryObjectWithItsStateTagAndComponents) {
  ASSERT_TRUE(run("list\n")) << err.str();
  const std::string tree = out.str();
  // Patterns that start with a newline pin the indentation, two spaces for each level below the
  // root. An object switched off itself reads inactive, while BackBtn, under the inactive
  // OtherPanel, reads hidden.
  EXPECT_NE(tree.find("Canvas  active  [Canvas]\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\n  Canvas/OtherPanel  inactive\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\n    Canvas/OtherPanel/BackBtn  hidden  [Button]\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\n    Canvas/MainPanel/Title  active  [Text]\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\nCar  active  tag=Player\n"), std::string::npos) << tree;
}

TEST_F(RunnerTest, SavedProgressWrittenByAScriptIsThereAfterARestart) {
  ASSERT_TRUE(run("pref-int Coins 1500\npref-str Flag \"true\"\n")) << err.str();
  // A new runtime replaces the one that ran the first script, so the values can only come from
  // what was saved.
  make_runtime(main_only_order());
  EXPECT_TRUE(run("expect pref Coins 1500\nexpect pref Flag true\n")) << err.str();
}

// An area adds a command (one word and two), a dump section and a place listener.
TEST_F(RunnerTest, RegisteredCommandsAndDumpSectionsJoinTheLanguage) {
  // Static storage lets the lambdas use the counters without capturing them and keeps them alive
  // after the test body ends. The explicit resets give a repeated run in the same process a fresh
  // start.
  static int tally = 0;
  static int placed = 0;
  tally = 0;
  placed = 0;
  register_script_command("tally", "tally N", [](ScriptCall& call) {
    int n = 0;
    if (!call.expect_count(1, 1) || !call.int_arg(0, n)) return false;
    tally += n;
    return true;
  });
  // The name has two words, so argument 0 is the number after "expect tally", not the word
  // "tally".
  register_script_command("expect tally", "expect tally N", [](ScriptCall& call) {
    int n = 0;
    if (!call.expect_count(1, 1) || !call.int_arg(0, n)) return false;
    return tally == n ? true : call.fail("the tally is " + std::to_string(tally));
  });
  register_dump_section("tally", [](Engine&, nlohmann::json& section) { section = {{"count", tally}}; });
  register_place_listener([](Engine&, Object& o) {
    if (o.name() == "Car") ++placed;
  });

  ASSERT_TRUE(run("tally 2\ntally 3\nexpect tally 5\nplace Car 0 0 0 0\ndump\n")) << err.str();
  const json dump = json::parse(out.str());
  EXPECT_EQ(dump["tally"]["count"], 5);
  EXPECT_TRUE(dump.contains("prefs")) << "the built-in sections stay";
  EXPECT_EQ(placed, 1);

  // The tally is still 5 from the earlier run, so asking for 6 must fail. Each exact comparison of
  // the error text also requires that run leaves no message over from the script before.
  EXPECT_FALSE(run("expect tally 6\n"));
  EXPECT_EQ(err.str(), "script:1: expect tally 6: the tally is 5\n");
  EXPECT_FALSE(run("tally x\n"));
  EXPECT_EQ(err.str(), "script:1: tally x: expected an integer, got 'x'\n");
}

}  // namespace
}  // namespace bl::test

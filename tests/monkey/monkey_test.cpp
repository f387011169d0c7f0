// The monkey on the real game: a short fixed-seed run keeps every invariant, reaches the menus
// and the levels, and its replay script brings the game to the same state; an invariant broken
// on purpose is caught and named. (The showroom's one-car rule the menu controller itself restores
// every frame, so no test can hold it broken from outside.)
#include <gtest/gtest.h>

#include <sstream>

#include "app/monkey.h"
#include "app/script_commands.h"
#include "flow/canvas_manager.h"
#include "platform/ui/button.h"
#include "scenarios/game_fixture.h"

namespace bl::test {
namespace {

// The sanitizers run ten times slower: a fifth of the events there.
#ifdef BAYLINE_SANITIZED
constexpr long long kShortRun = 600;
constexpr int kButtonsAtLeast = 20;
#else
constexpr long long kShortRun = 3000;
constexpr int kButtonsAtLeast = 40;
#endif

TEST(Monkey, AShortFixedSeedRunKeepsEveryInvariant) {
  Game game;
  const MonkeyResult result = run_monkey(game.runtime(), kShortRun, 11);
  EXPECT_TRUE(result.ok()) << result.broken;
  EXPECT_EQ(result.events, kShortRun);
  EXPECT_GT(result.buttons_tapped, kButtonsAtLeast);  // it gets around: menus, garage, level pages
#ifndef BAYLINE_SANITIZED
  // A fifth of the events seldom reaches a level through the menus' many buttons: the sanitizer
  // run holds the invariants over the menus, the full run over the levels too.
  EXPECT_GT(result.levels_started, 0);
  EXPECT_GT(result.lever_moves, 0);
#endif
}

TEST(Monkey, ItsReplayScriptBringsTheGameToTheSameState) {
  Game first;
  const MonkeyResult result = run_monkey(first.runtime(), 600, 5);
  ASSERT_TRUE(result.ok()) << result.broken;
  const std::string script = replay_script(result, 5, 60);

  // The replay runs with the same seed, as its first line says.
  ASSERT_NE(script.find("--seed 5 --fps 60"), std::string::npos);
  TempFolder folder;
  GameRuntime again({folder.path(), 60, 5});
  ASSERT_TRUE(again.start());
  std::ostringstream out, err;
  ScriptRunner runner(again, out, err);
  std::istringstream in(script);
  ASSERT_TRUE(runner.run(in)) << runner.error();
  const nlohmann::json a = build_dump(first.engine()), b = build_dump(again.engine());
  EXPECT_EQ(a["active"], b["active"]);
  EXPECT_EQ(a["prefs"], b["prefs"]);
  EXPECT_EQ(a["frame"], b["frame"]);
}

// Into the showroom, where the invariants have something to look at.
void to_showroom(Game& game) {
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nframes 1\n"), "");
}

TEST(Monkey, CatchesNegativeCoins) {
  Game game;
  to_showroom(game);
  game.prefs().set_int("Coins", -5);
  const MonkeyResult result = run_monkey(game.runtime(), 1, 3);
  EXPECT_EQ(result.broken, "\"Coins\" is negative: -5");
  EXPECT_EQ(result.events, 1);
}

TEST(Monkey, CatchesAnErrorInTheLog) {
  Game game;
  to_showroom(game);
  const Button::PressHook game_hook = Button::press_hook;  // the game's own (the click sound)
  Button::press_hook = [game_hook](Button& b) {
    if (game_hook) game_hook(b);
    log_error("a button broke");
  };
  const MonkeyResult result = run_monkey(game.runtime(), 50, 3);
  Button::press_hook = game_hook;
  EXPECT_EQ(result.broken, "an error was logged: a button broke");
  EXPECT_GT(result.taps, 0);
}

TEST(Monkey, CatchesAPanelThatNothingCanClose) {
  Game game;
  to_showroom(game);
  CanvasManager* menu = CanvasManager::instance;
  ASSERT_TRUE(menu && menu->CoinsError);
  menu->CoinsError->set_active(true);
  for (Object* child : menu->CoinsError->children())
    if (Button* b = child->get<Button>()) b->interactable = false;
  const MonkeyResult result = run_monkey(game.runtime(), 1, 3);
  EXPECT_NE(result.broken.find("is open and no tap reaches a button on it"), std::string::npos) << result.broken;
}

}  // namespace
}  // namespace bl::test

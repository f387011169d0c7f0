// The monkey on the real game: a short fixed-seed run keeps every invariant, reaches the menus
// and the levels, and its replay script brings the game to the same state; an invariant broken
// on purpose is caught and named. (The showroom's one-car rule the menu controller itself restores
// every frame, so its check is tried on its own, on a showroom held wrong between frames.)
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
  // A seed whose walk reaches a level through the menus (most seeds reach one or more).
  const MonkeyResult result = run_monkey(game.runtime(), kShortRun, 2);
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

TEST(Monkey, TheShowroomRuleWantsExactlyOneCar) {
  Game game;
  to_showroom(game);
  const CanvasManager& menu = *CanvasManager::instance;
  ASSERT_GE(menu.Cars.size(), 2u);
  EXPECT_EQ(showroom_rule_broken(menu), "");
  Object* shown = nullptr;
  for (Object* car : menu.Cars)
    if (car && car->active_in_hierarchy()) shown = car;
  ASSERT_NE(shown, nullptr);
  shown->set_active(false);
  EXPECT_EQ(showroom_rule_broken(menu), "the showroom shows 0 cars");
  menu.Cars[0]->set_active(true);
  menu.Cars[1]->set_active(true);
  EXPECT_EQ(showroom_rule_broken(menu), "the showroom shows 2 cars");
  menu.GaragePanel->set_active(false);
  EXPECT_EQ(showroom_rule_broken(menu), "") << "only while the showroom shows";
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
  // The notice is modal; only the screen's Back, drawn over it, would still lead away from it.
  game.engine().find_path("Canvas/BackBtn")->get<Button>()->interactable = false;
  const MonkeyResult result = run_monkey(game.runtime(), 1, 3);
  EXPECT_NE(result.broken.find("is open and no tap reaches a button on it"), std::string::npos) << result.broken;
}

// Saved progress taken away behind the player's back (by a tap's side effect here) is caught and
// named; a key that only records a choice may change freely.
TEST(Monkey, CatchesLostProgress) {
  struct Case {
    const char* key;
    int before, after;
    const char* broken;  // empty: nothing is lost
  };
  const Case cases[] = {
      {"Coins", 1000, 900, "\"Coins\" fell from 1000 to 900 with nothing bought"},
      {"LevelLocks", 5, 3, "\"LevelLocks\" fell from 5 to 3"},
      {"ImpLevelLocks", 2, 1, "\"ImpLevelLocks\" fell from 2 to 1"},
      {"Car3", 1, 0, "\"Car3\" is no longer owned"},
      {"Car0BuyRim2", 1, 0, "\"Car0BuyRim2\" is no longer owned"},
      {"Car0BodyColor4", 1, 0, "\"Car0BodyColor4\" is no longer owned"},
      {"Car0BodyColor", 1, 0, ""},  // the colour chosen, not one bought
      {"Car0NeonColor", 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Game game;
    game.prefs().set_int(c.key, c.before);
    to_showroom(game);
    const Button::PressHook game_hook = Button::press_hook;
    PrefStore& prefs = game.prefs();
    Button::press_hook = [game_hook, &prefs, c](Button& b) {
      if (game_hook) game_hook(b);
      prefs.set_int(c.key, c.after);
    };
    const MonkeyResult result = run_monkey(game.runtime(), 60, 3);
    Button::press_hook = game_hook;
    EXPECT_EQ(result.broken, c.broken);
    EXPECT_GE(result.taps, 1);  // the hook ran
    if (!*c.broken) {
      EXPECT_EQ(result.events, 60);
    }
  }
}

TEST(Monkey, CatchesAMenuScreenOverARunningLevel) {
  for (const char* screen : {"Canvas/GaragePanel", "Canvas/SeasonCarSelectPanel/Season1", "Canvas/BackBtn"}) {
    SCOPED_TRACE(screen);
    Game game;
    game.boot();
    ASSERT_EQ(game.script(kFirstNormalLevelByTaps +
                          "frames 2\n"
                          "expect active Levels/Level0\n"),
              "");
    game.engine().find_path(screen)->set_active(true);
    const MonkeyResult result = run_monkey(game.runtime(), 1, 3);
    EXPECT_TRUE(result.broken.starts_with("level 1 runs under '")) << result.broken;
  }
}

// A level page's strip held still outside every arrow window (its level buttons off screen and the
// back button gone, so the page stays open) is a page stranded without arrows.
TEST(Monkey, CatchesAStripRestingWithNoPageArrow) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\n"
                        "frames 2\n"),
            "");
  CanvasManager& menu = *CanvasManager::instance;
  Object* strip = game.engine().find_path("Canvas/LevelPanel/Points");
  ASSERT_TRUE(strip);
  strip->set_local_position({3000.f, strip->local_position().y, 0.f});  // every sub-page off screen
  menu.NewPos = strip->position();
  menu.BackBtn->set_active(false);
  const MonkeyResult result = run_monkey(game.runtime(), 3, 3);
  EXPECT_TRUE(result.broken.starts_with("the strip of 'Canvas/LevelPanel' rests at x 3000")) << result.broken;
}

}  // namespace
}  // namespace bl::test

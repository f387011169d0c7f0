// "How to play" on the real main scene: opened from the main menu and the pause panel it takes
// every tap and closing it returns to the same screen; before the first level (where the window
// asks for it) it holds both clocks until it is closed, once; its controls follow the input in use.
#include "app/window_game.h"
#include "flow/help_card.h"
#include "level/time_manager.h"
#include "level_fixture.h"
#include "platform/ads/ad_screen.h"
#include "platform/ui/hit_test.h"

namespace bl::test {
namespace {

// Drives the card by script and checks both whether it shows and the state around it: the screen
// beneath, the time scale, the countdown and the HelpSeen pref. Each test boots its own Game with
// a fresh store, so a card seen in one test is unseen in the next.
// HelpCard::open_before_first_level is static and outlives a Game, so a guard object resets it.
const std::string kCard = "Canvas/HelpCard";

TEST(HelpCard, FromTheMainMenuItTakesTheTapsAndClosesBackToTheMenu) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/HowToPlayBtn\nframes 1\n"), "");
  EXPECT_TRUE(game.active(kCard));
  EXPECT_NE(game.script("press Canvas/MainPanel/PlayBtn\n"), "") << "the card lies over the Play button";
  ASSERT_EQ(game.script("press " + kCard + "/Panel/CloseBtn\nframes 1\n"), "");
  EXPECT_FALSE(game.active(kCard));
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  EXPECT_EQ(game.prefs().get_int("HelpSeen"), 1);
}

TEST(HelpCard, FromThePausePanelItClosesBackToThePausedLevel) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/PauseBtn\nframes 1\npress " + kPausePanel +
                        "/HelpBtn\nframes 1\npress " + kCard + "/Panel/CloseBtn\nframes 1\n"),
            "");
  EXPECT_TRUE(game.active(kPausePanel));
  EXPECT_FALSE(game.active(kCard));
  EXPECT_EQ(game.engine().time().time_scale, 0.f) << "still paused";
}

// Turns the flag on for one scope; the destructor clears it even when a failed ASSERT returns
// early, so the setting does not leak into later tests.
struct OpenBeforeFirstLevel {
  OpenBeforeFirstLevel() { HelpCard::open_before_first_level = true; }
  ~OpenBeforeFirstLevel() { HelpCard::open_before_first_level = false; }
};

TEST(HelpCard, BeforeTheFirstLevelItHoldsTheCountdownUntilClosedAndOnlyOnce) {
  // Declared before the Game, so the flag is set before boot and cleared after the game is
  // destroyed.
  OpenBeforeFirstLevel window_run;
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0, true), "");
  game.frames(2);
  ASSERT_TRUE(game.active(kCard));
  ASSERT_NE(TimeManager::Instance, nullptr);
  const float left = TimeManager::Instance->CurrentTime;
  game.seconds(3.f);
  EXPECT_EQ(TimeManager::Instance->CurrentTime, left) << "the countdown waits for the player";
  ASSERT_EQ(game.script("press " + kCard + "/Panel/CloseBtn\nseconds 1\n"), "");
  EXPECT_EQ(game.engine().time().time_scale, 1.f);
  EXPECT_LT(TimeManager::Instance->CurrentTime, left - 0.5f);

  // Reloading within the same Game keeps the store, so the second launch finds that the card was
  // already seen.
  game.reload();
  ASSERT_EQ(launch_level(game, 0), "");
  game.frames(2);
  EXPECT_FALSE(game.active(kCard)) << "seen once is enough";
}

// Esc (and the gamepad's B / a phone's Back) closes the card before anything else, and whatever
// resumes the level under the card, the countdown waits for the card to close.
TEST(HelpCard, OverAPausedLevelEscClosesTheCardFirstAndTheCountdownWaits) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0, true), "");
  ASSERT_NE(TimeManager::Instance, nullptr);
  ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/PauseBtn\nframes 1\npress " + kPausePanel +
                        "/HelpBtn\nframes 1\n"),
            "");
  const float left = TimeManager::Instance->CurrentTime;

  EXPECT_TRUE(escape_pressed(game.engine()));
  game.frames(1);
  EXPECT_FALSE(game.active(kCard)) << "the first Esc closes the card";
  EXPECT_TRUE(game.active(kPausePanel)) << "and leaves the level paused";
  game.seconds(2.f);
  EXPECT_EQ(TimeManager::Instance->CurrentTime, left);

  ASSERT_EQ(game.script("press " + kPausePanel + "/HelpBtn\nframes 1\ncall CanvasManager.Resume\n"), "");
  game.seconds(2.f);
  EXPECT_TRUE(game.active(kCard));
  EXPECT_FALSE(game.active(kPausePanel));
  EXPECT_NEAR(TimeManager::Instance->CurrentTime, left, 0.05f) << "a resume under the card does not start the clock";
  EXPECT_TRUE(back_pressed(game.engine()));
  game.seconds(1.f);
  EXPECT_FALSE(game.active(kCard));
  EXPECT_LT(TimeManager::Instance->CurrentTime, left - 0.5f) << "closing the card lets the level go on";
}

TEST(HelpCard, BeforeTheFirstLevelEscClosesTheCardRatherThanPausingUnderIt) {
  OpenBeforeFirstLevel window_run;
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0, true), "");
  game.frames(2);
  ASSERT_TRUE(game.active(kCard));
  EXPECT_TRUE(escape_pressed(game.engine()));
  game.frames(1);
  EXPECT_FALSE(game.active(kCard));
  EXPECT_FALSE(game.active(kPausePanel)) << "Esc on the card is the card's Got it, not a pause";
  EXPECT_EQ(game.engine().time().time_scale, 1.f);
}

TEST(HelpCard, OnTheMainMenuEscAndBackCloseTheCard) {
  Game game;
  game.boot();
  for (bool (*way_out)(Engine&) : {&escape_pressed, &back_pressed}) {
    ASSERT_EQ(game.script("press Canvas/MainPanel/HowToPlayBtn\nframes 1\n"), "");
    ASSERT_TRUE(game.active(kCard));
    EXPECT_TRUE(way_out(game.engine()));
    game.frames(1);
    EXPECT_FALSE(game.active(kCard));
    EXPECT_TRUE(game.active("Canvas/MainPanel"));
  }
}

TEST(HelpCard, TheControlsFollowTheInputInUse) {
  Game game;
  game.boot();
  Input& input = game.runtime().input();
  struct Case {
    const char* what;
    InputDevice device;
    const char* must_say;
  };
  for (const Case& c : {Case{"a gamepad", InputDevice::Gamepad, "Left stick"}, Case{"touch", InputDevice::Touch, "Slide the lever"},
                        Case{"keys", InputDevice::Keyboard, "Space: handbrake"}}) {
    if (c.device == InputDevice::Gamepad) input.set_pad_button(Input::PadButton::South, true);
    if (c.device == InputDevice::Touch) input.set_last_device(InputDevice::Touch);
    if (c.device == InputDevice::Keyboard) input.set_key(Key::W, true);
    // The card is not closed between cases, so from the second pass Open runs on a card already
    // opened, and its text still has to change.
    ASSERT_EQ(game.script("call HelpCard.Open\nframes 1\n"), "");
    EXPECT_NE(game.text(kCard + "/Panel/Controls").find(c.must_say), std::string::npos) << c.what;
    // Both are released whatever the case, so nothing stays held into the next one.
    input.set_pad_button(Input::PadButton::South, false);
    input.set_key(Key::W, false);
  }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The advert banner lies at the top of the screen (or the bottom): the card, which lies over
// everything of the game, leaves it room, so the banner never sits on the card's title.
TEST(HelpCard, TheCardLeavesTheAdvertBannerRoomAtTheTopAndTheBottom) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/HowToPlayBtn\nframes 1\n"), "");
  const Object* panel = game.engine().find_path("Canvas/HelpCard/Panel");
  ASSERT_TRUE(panel && panel->active_in_hierarchy());
  ASSERT_EQ(game.engine().app().screen_height(), 720) << "pixels are the reference canvas's units";
  const ScreenRect card = *screen_rect(*panel);
  const float card_top = 720.f - card.max.y, card_bottom = 720.f - card.min.y;  // y down, as adverts measure
  for (const BannerPosition where : {BannerPosition::Top, BannerPosition::Bottom}) {
    AdScreen screen(true);
    screen.banner().position = where;
    const AdRect banner = screen.banner_rect();
    const bool meet = banner.x < card.max.x && card.min.x < banner.x + banner.w && banner.y < card_bottom &&
                      card_top < banner.y + banner.h;
    EXPECT_FALSE(meet) << (where == BannerPosition::Top ? "top" : "bottom") << ": the card spans y " << card_top
                       << " to " << card_bottom;
  }
}

}  // namespace
}  // namespace bl::test

// The gamepad's way through the real menus and a level: the focus starts on Play, A presses what
// it is on as a tap would, and in a level the pad drives until a panel over the level opens.
#include "level_fixture.h"

#include "app/window_focus.h"
#include "platform/input/input.h"
#include "platform/ui/ui_focus.h"

namespace bl::test {
namespace {

bool showing(Game& game, const std::string& path) {
  const Object* o = game.engine().find_path(path);
  return o && o->active_in_hierarchy();
}

std::string name_of(const Object* o) { return o ? o->path() : "(none)"; }

TEST(FocusNavigation, TheMainMenuStartsOnPlayAndAPressOpensTheShowroom) {
  Game game;
  game.boot();
  UiFocus focus;
  focus.update(game.engine(), NavMove::None, false);
  EXPECT_EQ(name_of(focus.focused(game.engine())), "Canvas/MainPanel/PlayBtn");

  const struct {
    NavMove move;
    const char* to;
  } moves[] = {
      {NavMove::Down, "Canvas/MainPanel/ExitBtn"},
      {NavMove::Up, "Canvas/MainPanel/PlayBtn"},
      {NavMove::Up, "Canvas/MainPanel/PlayBtn"},  // nothing above the title's button
  };
  for (const auto& m : moves) {
    focus.update(game.engine(), m.move, false);
    EXPECT_EQ(name_of(focus.focused(game.engine())), m.to) << int(m.move);
  }

  EXPECT_TRUE(focus.update(game.engine(), NavMove::None, true));
  game.frames(1);
  EXPECT_TRUE(showing(game, "Canvas/GaragePanel"));
  EXPECT_FALSE(showing(game, "Canvas/MainPanel"));

  // The showroom takes the focus on its drive button (car 0 is owned); A picks the car, and the
  // mode panel opens on Normal.
  focus.update(game.engine(), NavMove::None, false);
  const Object* drive = focus.focused(game.engine());
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->name(), "DriveBtn");
  EXPECT_TRUE(focus.update(game.engine(), NavMove::None, true));
  game.frames(1);
  EXPECT_TRUE(showing(game, "Canvas/ModePanel"));
  focus.update(game.engine(), NavMove::None, false);
  EXPECT_EQ(name_of(focus.focused(game.engine())), "Canvas/ModePanel/NormalBtn");
  focus.update(game.engine(), NavMove::Right, false);
  EXPECT_EQ(name_of(focus.focused(game.engine())), "Canvas/ModePanel/ImpossibleBtn");
}

TEST(FocusNavigation, InALevelThePadDrivesUntilThePausePanelTakesTheFocus) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  Input& in = game.runtime().input();
  in.set_pad_connected(true);
  WindowFocus focus;
  const auto frame = [&] {
    focus.update(game.engine(), in);
    game.frames(1);
  };

  // Steering with the stick and the handbrake on A: no button takes the focus, none is pressed.
  in.set_pad_axis(Input::PadAxis::LeftX, -1.f);
  in.set_pad_button(Input::PadButton::South, true);
  for (int k = 0; k < 40; ++k) frame();
  EXPECT_EQ(focus.shown(game.engine()), nullptr);
  EXPECT_TRUE(showing(game, "Canvas/Hud/CameraOrbitCanvas/PauseBtn"));
  EXPECT_FALSE(showing(game, kPausePanel));
  in.set_pad_button(Input::PadButton::South, false);

  ASSERT_EQ(game.script("call CanvasManager.Pause\n"), "");
  frame();
  EXPECT_EQ(name_of(focus.shown(game.engine())), kPausePanel + "/ResumeBtn");
  for (int k = 0; k < 60; ++k) frame();  // the stick still held left from steering is no move
  EXPECT_EQ(name_of(focus.shown(game.engine())), kPausePanel + "/ResumeBtn");

  in.set_pad_button(Input::PadButton::South, true);
  frame();
  EXPECT_FALSE(showing(game, kPausePanel)) << "A resumed the level";
  EXPECT_EQ(focus.shown(game.engine()), nullptr) << "and the pad drives again";
}

}  // namespace
}  // namespace bl::test

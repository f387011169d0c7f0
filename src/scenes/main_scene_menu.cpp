// The menu's frame around the showroom and the level pages: top bar and coin label, the main
// (title) panel, the mode panel, the in-level overlay, the end-of-level placeholders, the back
// button, the transition screens and the cross-promotion popup.
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/ui/rect_layout.h"
#include "scenes/close_panel.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {
constexpr glm::vec2 kScreen{1280.f, 720.f};
}

// =============================================================================================
// TopBar with the coin label, and the main panel
// =============================================================================================
void build_top_bar_and_main_panel(MainScene& s) {
  Engine& e = s.engine;
  Object& top = ui::panel(e, &s.canvas, "TopBar", {0.f, 325.f}, {1280.f, 70.f});
  ui::image(e, &top, "CoinIcon", {430.f, 0.f}, {40.f, 40.f}, "coin", ui::kAccentColor);
  Text& coins = ui::label(e, &top, "CoinText", "", {545.f, 0.f}, {170.f, 50.f}, 32.f);
  coins.align = TextAlign::Right;
  coins.bold = true;
  s.cm.TopBar = &top;
  s.cm.CoinText = &coins;

  Object& main = ui::node(e, &s.canvas, "MainPanel", {0.f, 0.f}, kScreen);
  ui::label(e, &main, "Title", "Bayline", {0.f, 170.f}, {900.f, 120.f}, 96.f).bold = true;
  ui::label(e, &main, "Tagline", "Park it right.", {0.f, 95.f}, {900.f, 40.f}, 30.f);
  ui::button(e, &main, "PlayBtn", "Play", {0.f, -30.f}, {340.f, 100.f}, bind(s.cm, "Play"));
  ui::button(e, &main, "ExitBtn", "Exit", {0.f, -160.f}, {240.f, 70.f}, bind(s.cm, "Exit"), ui::kDangerColor);
  ui::button(e, &main, "MoreGamesBtn", "More games", {470.f, -300.f}, {260.f, 56.f},
             bind(s.cm, "OpenUrl", OpArg::of(std::string(kMoreGamesUrl))));
  s.cm.MainPanel = &main;
}

// =============================================================================================
// ModePanel: Normal or Impossible
// =============================================================================================
void build_mode_panel(MainScene& s) {
  Engine& e = s.engine;
  Object& mode = ui::hidden(ui::node(e, &s.canvas, "ModePanel", {0.f, 0.f}, kScreen));
  ui::label(e, &mode, "Title", "Choose a mode", {0.f, 200.f}, {900.f, 70.f}, 52.f).bold = true;
  Button& normal = ui::button(e, &mode, "NormalBtn", "Normal", {-230.f, 0.f}, {380.f, 220.f}, bind(s.cm, "SetMode"));
  ui::label(e, &normal.object(), "Hint", "Park at your own pace", {0.f, -70.f}, {360.f, 36.f}, 22.f);
  Button& imp = ui::button(e, &mode, "ImpossibleBtn", "Impossible", {230.f, 0.f}, {380.f, 220.f},
                           bind(s.cm, "SetImpMode"), ui::kDangerColor);
  ui::label(e, &imp.object(), "Hint", "Beat the countdown", {0.f, -70.f}, {360.f, 36.f}, 22.f);
  s.cm.ModePanel = &mode;
}

// =============================================================================================
// Hud: what a running level shows. The clocks and the dashboard get their behaviour with level
// play; here they are the objects the launch shows and hides.
// =============================================================================================
void build_level_hud(MainScene& s) {
  Engine& e = s.engine;
  Object& hud = ui::node(e, &s.canvas, "Hud", {0.f, 0.f}, kScreen);

  Object& orbit = ui::hidden(ui::node(e, &hud, "CameraOrbitCanvas", {0.f, 0.f}, kScreen));
  ui::label(e, &orbit, "OrbitHint", "Drag to look around", {0.f, -320.f}, {500.f, 36.f}, 22.f);
  s.cm.CameraOrbitCanvas = &orbit;

  Image& gear_arrow = ui::image(e, &hud, "GearArrow", {520.f, -140.f}, {90.f, 90.f}, "gear_arrow", ui::kAccentColor);
  ui::hidden(gear_arrow.object());
  s.cm.GearArrow = &gear_arrow.object();

  Object& boxes = ui::node(e, &hud, "StarBox", {0.f, 0.f}, kScreen);
  Object& normal = ui::hidden(ui::panel(e, &boxes, "StarBox0", {-470.f, 280.f}, {300.f, 110.f}));
  ui::label(e, &normal, "TimerText", "00", {0.f, 22.f}, {280.f, 50.f}, 40.f).bold = true;
  ui::image(e, &normal, "StarImage", {0.f, -30.f}, {240.f, 40.f}, "stars", ui::kAccentColor).fill_method =
      FillMethod::Horizontal;
  Object& countdown = ui::hidden(ui::panel(e, &boxes, "StarBox1", {-470.f, 280.f}, {300.f, 110.f}));
  ui::label(e, &countdown, "Text", "00:00", {0.f, 22.f}, {280.f, 50.f}, 40.f).bold = true;
  ui::image(e, &countdown, "StarImage", {0.f, -30.f}, {240.f, 40.f}, "stars", ui::kAccentColor).fill_method =
      FillMethod::Horizontal;
  Object& fail = ui::hidden(ui::panel(e, &countdown, "FailPanel", {470.f, -280.f}, {640.f, 300.f}));
  ui::label(e, &fail, "Title", "Time is up", {0.f, 60.f}, {600.f, 70.f}, 52.f).bold = true;
  s.cm.StarBox = {&normal, &countdown};

  Object& dashboard = ui::node(e, &hud, "VantorCanvas", {0.f, 0.f}, kScreen);
  dashboard.set_tag("VantorCanvas");
}

// =============================================================================================
// LevelCompletePanel and PausePanel: hidden until level play gives them their buttons.
// =============================================================================================
void build_end_panels(MainScene& s) {
  Engine& e = s.engine;
  Object& complete = ui::hidden(ui::panel(e, &s.canvas, "LevelCompletePanel", {0.f, 0.f}, {720.f, 440.f}));
  ui::label(e, &complete, "Title", "Parked!", {0.f, 150.f}, {680.f, 80.f}, 60.f).bold = true;
  s.cm.LevelCompletePanel = &complete;

  Object& pause = ui::hidden(ui::panel(e, &s.canvas, "PausePanel", {0.f, 0.f}, {600.f, 400.f}));
  ui::label(e, &pause, "Title", "Paused", {0.f, 130.f}, {560.f, 80.f}, 60.f).bold = true;
  s.cm.PausePanel = &pause;
}

// =============================================================================================
// BackBtn and the transition screens (shown one at random before a reload)
// =============================================================================================
void build_back_button_and_transitions(MainScene& s) {
  Engine& e = s.engine;
  Button& back = ui::button(e, &s.canvas, "BackBtn", "Back", {-570.f, 325.f}, {120.f, 56.f}, bind(s.cm, "Back"));
  ui::hidden(back.object());
  s.cm.BackBtn = &back.object();

  static constexpr const char* kLines[] = {"Next bay coming up", "Warming up the engine"};
  Object& screens = ui::node(e, &s.canvas, "Transission", {0.f, 0.f}, kScreen);
  for (int k = 0; k < 2; ++k) {
    Object& screen = ui::hidden(ui::panel(e, &screens, "Transission" + std::to_string(k), {0.f, 0.f}, kScreen,
                                          {0.03f, 0.05f, 0.08f, 1.f}));
    ui::label(e, &screen, "Label", kLines[k], {0.f, 0.f}, {900.f, 60.f}, 44.f);
    s.cm.Transission.push_back(&screen);
  }
}

// =============================================================================================
// croosspromo: the popup the menu copies when the cross-promotion package permits one. It is
// made under the canvas of the scene that copies it, found again by id, so the template never
// holds a pointer into a scene.
// =============================================================================================
void set_cross_promo_template(MainScene& s) {
  const std::uint64_t canvas_id = s.canvas.id();
  s.cm.croosspromo.make = [canvas_id](Engine& e) -> Object& {
    Object* canvas = e.resolve(canvas_id);
    Object& popup = ui::panel(e, canvas, "CrossPromoPopup", {0.f, 0.f}, {640.f, 360.f});
    ui::label(e, &popup, "Title", "More from the Bayline garage", {0.f, 120.f}, {600.f, 60.f}, 34.f).bold = true;
    ui::label(e, &popup, "Message", "New parking challenges are on the way.", {0.f, 40.f}, {600.f, 40.f}, 24.f);
    if (CanvasManager* cm = canvas ? canvas->get<CanvasManager>() : nullptr)
      ui::button(e, &popup, "OpenBtn", "Have a look", {-130.f, -110.f}, {220.f, 64.f},
                 bind(*cm, "OpenUrl", OpArg::of(std::string(kMoreGamesUrl))));
    Button& close = ui::button(e, &popup, "CloseBtn", "Close", {130.f, -110.f}, {220.f, 64.f}, ui::kDangerColor);
    ClosePanel& closer = close.object().add<ClosePanel>();
    closer.Panel = &popup;
    close.on_click.push_back(bind(closer, "Close"));
    return popup;
  };
}

}  // namespace bl

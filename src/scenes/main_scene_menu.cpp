// The menu's frame around the showroom and the level pages: top bar and coin label, the main
// (title) panel, the mode panel, the back button, the transition screens and the cross-promotion
// popup. The in-level overlay and the end-of-level panels are main_scene_hud.cpp.
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/ui/rect_layout.h"
#include "flow/quit_question.h"
#include "platform/ui/back_key.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/tap_blocker.h"
#include "scenes/close_panel.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

// =============================================================================================
// TopBar with the coin label, and the main panel
// =============================================================================================
void build_top_bar_and_main_panel(MainScene& s) {
  Engine& e = s.engine;
  Object& top = ui::stretch_across(ui::keep_to_edge(ui::panel(e, &s.canvas, "TopBar", {0.f, 325.f}, {1280.f, 70.f}), 1.f));
  // Tall enough for its buttons grown to their touch size, its top kept at the screen's top.
  top.add<TouchSize>().padding = 2.f * ui::kTopBarInset;
  // The count starts just after its coin, whatever its length; both at the screen's right.
  ui::keep_to_side(ui::image(e, &top, "CoinIcon", {430.f, 0.f}, {40.f, 40.f}, "coin", ui::kAccentColor).object(), 1.f);
  Text& coins = ui::label(e, &top, "CoinText", "", {548.f, 0.f}, {180.f, 50.f}, 32.f);
  ui::keep_to_side(coins.object(), 1.f);
  coins.align = TextAlign::Left;
  coins.bold = true;
  s.cm.TopBar = &top;
  s.cm.CoinText = &coins;

  Object& main = ui::node(e, &s.canvas, "MainPanel", {0.f, 0.f}, kScreen);
  ui::on_backdrop(ui::label(e, &main, "Title", "Bayline", {0.f, 170.f}, {900.f, 120.f}, 96.f)).bold = true;
  ui::hint_on_backdrop(ui::label(e, &main, "Tagline", "Park it right.", {0.f, 95.f}, {900.f, 40.f}, 30.f));
  ui::button(e, &main, "PlayBtn", "Play", {0.f, -30.f}, {340.f, 100.f}, bind(s.cm, "Play")).first_focus = true;
  // Exit asks first (build_quit_question binds it); back from the main menu is Exit.
  ui::answers_back(ui::button(e, &main, "ExitBtn", "Exit", {0.f, -160.f}, {240.f, 70.f}, ui::kDangerColor),
                   BackKey::kLeave);
  ui::keep_to_side(ui::button(e, &main, "MoreGamesBtn", "More games", {470.f, -300.f}, {260.f, 56.f},
                              bind(s.cm, "OpenUrl", OpArg::of(std::string(kMoreGamesUrl))))
                       .object(),
                   1.f);
  s.cm.MainPanel = &main;
}

// =============================================================================================
// ModePanel: Normal or Impossible
// =============================================================================================
void build_mode_panel(MainScene& s) {
  Engine& e = s.engine;
  Object& mode = ui::hidden(ui::node(e, &s.canvas, "ModePanel", {0.f, 0.f}, kScreen));
  // Low enough to keep clear of the top bar grown on the densest phone screens.
  ui::on_backdrop(ui::label(e, &mode, "Title", "Choose a mode", {0.f, 190.f}, {900.f, 70.f}, 52.f)).bold = true;
  Button& normal = ui::button(e, &mode, "NormalBtn", "Normal", {-230.f, 0.f}, {380.f, 220.f}, bind(s.cm, "SetMode"));
  normal.first_focus = true;
  ui::label(e, &normal.object(), "Hint", "Park at your own pace", {0.f, -70.f}, {360.f, 36.f}, 22.f);
  Button& imp = ui::button(e, &mode, "ImpossibleBtn", "Impossible", {230.f, 0.f}, {380.f, 220.f},
                           bind(s.cm, "SetImpMode"), ui::kDangerColor);
  ui::label(e, &imp.object(), "Hint", "Beat the countdown", {0.f, -70.f}, {360.f, 36.f}, 22.f);
  s.cm.ModePanel = &mode;
}

// =============================================================================================
// BackBtn and the transition screens (shown one at random before a reload)
// =============================================================================================
void build_back_button_and_transitions(MainScene& s) {
  Engine& e = s.engine;
  Button& back = ui::answers_back(
      ui::button(e, &s.canvas, "BackBtn", "Back", {-570.f, 325.f}, {120.f, 56.f}, bind(s.cm, "Back")), BackKey::kStep);
  ui::hidden(ui::keep_to_edge(back.object(), 1.f, -1.f));
  back.object().get<EdgeAnchor>()->inset = ui::kTopBarInset;  // in the top bar, however tall both grow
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
    Button& close = ui::answers_back(
        ui::button(e, &popup, "CloseBtn", "Close", {130.f, -110.f}, {220.f, 64.f}, ui::kDangerColor), BackKey::kNotice);
    ClosePanel& closer = close.object().add<ClosePanel>();
    closer.Panel = &popup;
    close.on_click.push_back(bind(closer, "Close"));
    return popup;
  };
}

// =============================================================================================
// QuitPanel: "Quit Bayline?", asked by the main menu's Exit (and so by the way back from there)
// =============================================================================================
void build_quit_question(MainScene& s) {
  register_quit_question_operations();
  Engine& e = s.engine;
  QuitQuestion& question = e.create("Quit").add<QuitQuestion>();
  Object& root = ui::hidden(ui::panel(e, &s.canvas, "QuitPanel", {0.f, 0.f}, kScreen, {0.f, 0.f, 0.f, 0.55f}));
  root.add<TapBlocker>().whole_screen = true;  // the question takes every tap until it is answered
  Object& panel = ui::panel(e, &root, "Panel", {0.f, 0.f}, {640.f, 300.f});
  ui::label(e, &panel, "Title", "Quit Bayline?", {0.f, 80.f}, {600.f, 70.f}, 48.f).bold = true;
  ui::label(e, &panel, "Detail", "Your cars, coins and levels are saved.", {0.f, 20.f}, {600.f, 40.f}, 28.f);
  ui::button(e, &panel, "YesBtn", "Quit", {-150.f, -80.f}, {240.f, 96.f}, bind(s.cm, "Exit"), ui::kDangerColor);
  Button& no = ui::button(e, &panel, "NoBtn", "Stay", {150.f, -80.f}, {240.f, 96.f}, bind(question, "Cancel"));
  no.first_focus = true;  // Enter or A keeps the game running
  ui::answers_back(no, BackKey::kQuestion);
  question.Panel = &root;
  if (Object* exit = s.cm.MainPanel ? s.cm.MainPanel->find_child("ExitBtn") : nullptr)
    exit->get<Button>()->on_click.push_back(bind(question, "Ask"));
}

}  // namespace bl

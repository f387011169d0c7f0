// "How to play": the card over everything else, drawn last of the menus so it lies on top, with
// its openers on the main panel and the pause panel.
#include "flow/help_card.h"
#include "platform/ui/tap_blocker.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

constexpr const char* kGoal =
    "Drive into the marked bay. When all four corners hold the car the bay\n"
    "turns green: shift the lever to P to park. Any bump ends the level.";
// The coin amounts are plain text, not read from the game content, so a change to the rewards has
// to be repeated here.
constexpr const char* kScoring =
    "Normal: park quickly for up to three stars,\n"
    "worth 1,000, 500 or 200 coins.\n"
    "Impossible: park before the countdown ends.\n"
    "Coins buy cars, paint, rims and neon.";

}  // namespace

void build_help(MainScene& s) {
  register_help_operations();
  Engine& e = s.engine;
  Object& help = e.create("Help");
  HelpCard& card = help.add<HelpCard>();

  Object& root = ui::hidden(ui::panel(e, &s.canvas, "HelpCard", {0.f, 0.f}, {1280.f, 720.f}, {0.f, 0.f, 0.f, 0.55f}));
  root.add<TapBlocker>().whole_screen = true;  // the card takes every tap until it closes
  // Clear of the advert banner's 50 units at the top (or the bottom) of the screen.
  Object& panel = ui::panel(e, &root, "Panel", {0.f, 0.f}, {1040.f, 590.f});
  ui::label(e, &panel, "Title", "How to play", {0.f, 245.f}, {980.f, 70.f}, 52.f).bold = true;
  ui::label(e, &panel, "Goal", kGoal, {0.f, 165.f}, {980.f, 80.f}, 28.f).align = TextAlign::Left;
  // Two columns, each title over its lines at one left edge (the goal's, for the left one) and
  // every column's first line on one row, however many lines the controls of the device take.
  const struct {
    const char* name;
    const char* title;
    const char* text;
    float x;
  } columns[] = {{"Controls", "Controls", HelpCard::controls_for(InputDevice::Keyboard), -250.f},
                 {"Scoring", "Stars and the clock", kScoring, 260.f}};
  for (const auto& column : columns) {
    Text& heading = ui::label(e, &panel, std::string(column.name) + "Title", column.title, {column.x, 90.f},
                              {480.f, 40.f}, 30.f);
    heading.bold = true;
    heading.align = TextAlign::Left;
    Text& lines = ui::label(e, &panel, column.name, column.text, {column.x, -16.f}, {480.f, 160.f}, 24.f);
    lines.align = TextAlign::Left;
    lines.align_top = true;
    if (&column == &columns[0]) card.ControlsText = &lines;
  }
  ui::button(e, &panel, "CloseBtn", "Got it", {0.f, -230.f}, {300.f, 96.f}, bind(card, "Close"), ui::kAccentColor)
      .first_focus = true;
  card.Card = &root;

  if (s.cm.MainPanel)
    ui::button(e, s.cm.MainPanel, "HowToPlayBtn", "How to play", {170.f, -300.f}, {300.f, 96.f}, bind(card, "Open"));
  if (s.cm.PausePanel)
    ui::button(e, s.cm.PausePanel, "HelpBtn", "?", {287.f, pause_panel::kTitleRow}, {96.f, 96.f}, bind(card, "Open"));
}

}  // namespace bl

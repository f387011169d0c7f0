// What a running level shows: the in-level overlay with the pause button, the park arrow, the two
// clocks with the time-out panel, the dashboard with the drive controls and the gear lever, and
// the end-of-level panels (level complete, crash, pause). All but the dashboard's frame start
// hidden; the launch shows the overlay, one clock and the dashboard's driving controls.
//
//   Hud/CameraOrbitCanvas/OrbitHint, PauseBtn
//   Hud/VantorCanvas/Driving/GearArrow    the park arrow, beside the lever
//   Hud/StarBox/StarBox0                  StarCalculator: TimerText, StarImage
//   Hud/StarBox/StarBox1                  TimeManager: Text, StarImage, FailPanel (time-out)
//   Hud/VantorCanvas                      Vantor_DashboardDisplay (tag "VantorCanvas"), Off in the menus
//     Driving/Gas, Brake, Left, Right, Handbrake, StartEngine, Gear/Lever, Speed, GearLabel, ShiftHint
//     Customization
//   LevelCompletePanel                    LevelComplete: Stars/Star{k}, CoinIcon, Coins, buttons
//   LevelFailedPanel                      the crash panel: RestartBtn, HomeBtn, SkipBtn
//   PausePanel                            ResumeBtn, RestartBtn, HomeBtn (and the sound settings)
#include "level/level_complete.h"
#include "level/shift_hint.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/core/operations.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_dashboard_display.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

constexpr glm::vec2 kPanelButton{200.f, 84.f};
// A mid grey, see-through: lighter than asphalt and darker than pale paving, so with its rim a
// pad reads on either.
constexpr Color kControlColor{0.66f, 0.7f, 0.76f, 0.42f};

// The three buttons of a panel's bottom row, left to right; `focus` takes the gamepad's focus.
void button_row(MainScene& s, Object& panel, float y, const char* const (&names)[3], const char* const (&texts)[3],
                const char* const (&operations)[3], int focus) {
  for (int k = 0; k < 3; ++k)
    ui::button(s.engine, &panel, names[k], texts[k], {-230.f + 230.f * float(k), y}, kPanelButton,
               bind(s.cm, operations[k]), k == 2 ? ui::kAccentColor : ui::kButtonColor)
        .first_focus = k == focus;
}

// Restart, home and skip (the skip plays a rewarded video, after which the next level opens).
void fail_buttons(MainScene& s, Object& panel, float y) {
  static constexpr const char* kNames[] = {"HomeBtn", "RestartBtn", "SkipBtn"};
  static constexpr const char* kTexts[] = {"Home", "Restart", "Skip"};
  static constexpr const char* kOps[] = {"Home", "Restart", "Skip"};
  button_row(s, panel, y, kNames, kTexts, kOps, 1);  // restart
}

// ---------------------------------------------------------------------------------------------
// The clocks: the Normal star clock and the Impossible countdown with its time-out panel.
void build_clocks(MainScene& s, Object& hud) {
  Engine& e = s.engine;
  Object& boxes = ui::node(e, &hud, "StarBox", {0.f, 0.f}, kScreen);
  Object& normal = ui::hidden(ui::keep_to_edge(ui::panel(e, &boxes, "StarBox0", {-470.f, 280.f}, {300.f, 110.f}), 1.f, -1.f));
  StarCalculator& stars = normal.add<StarCalculator>();
  stars.TimerText = &ui::label(e, &normal, "TimerText", "00", {0.f, 22.f}, {280.f, 50.f}, 40.f);
  stars.TimerText->bold = true;
  stars.StarImage = &ui::image(e, &normal, "StarImage", {0.f, -30.f}, {240.f, 40.f}, "stars", ui::kAccentColor);
  stars.StarImage->fill_method = FillMethod::Horizontal;
  stars.StarImage->raycast_target = false;  // a gauge, not a control: taps go through it
  // The stars stand for the award's bands, so the lit stars are what parking now would pay.
  stars.StarImage->star_marks = {LevelComplete::kTwoStarFill, LevelComplete::kThreeStarFill};

  Object& countdown =
      ui::hidden(ui::keep_to_edge(ui::panel(e, &boxes, "StarBox1", {-470.f, 280.f}, {300.f, 110.f}), 1.f, -1.f));
  TimeManager& clock = countdown.add<TimeManager>();
  clock.Text = &ui::label(e, &countdown, "Text", "00:00", {0.f, 22.f}, {280.f, 50.f}, 40.f);
  clock.Text->bold = true;
  clock.StarImage = &ui::image(e, &countdown, "StarImage", {0.f, -30.f}, {240.f, 40.f}, "stars", ui::kAccentColor);
  clock.StarImage->fill_method = FillMethod::Horizontal;
  clock.StarImage->raycast_target = false;
  // Centred on the screen, though it hangs from the clock box (and so undoes the box's moves).
  Object& fail = ui::modal(e, ui::hidden(ui::keep_to_edge(ui::panel(e, &countdown, "FailPanel", {470.f, -280.f},
                                                                    {720.f, 400.f}), -1.f, 1.f)));
  ui::label(e, &fail, "Title", "Time is up", {0.f, 120.f}, {680.f, 70.f}, 56.f).bold = true;
  ui::label(e, &fail, "Detail", "Park before the countdown runs out.", {0.f, 50.f}, {680.f, 40.f}, 28.f);
  fail_buttons(s, fail, -110.f);
  clock.FailPanel = &fail;
  s.cm.StarBox = {&normal, &countdown};
}

// ---------------------------------------------------------------------------------------------
// One held dashboard control: a translucent pad under the thumb.
Vantor_UIDashboardButton& control(Engine& e, Object& parent, const char* name, const char* text, glm::vec2 pos,
                                  glm::vec2 size, ControlKind kind) {
  Image& pad = ui::image(e, &parent, name, pos, size, "", kControlColor);
  pad.raycast_target = false;  // the pads follow the pointer themselves
  pad.rim = true;              // over a light floor a white see-through pad alone is lost
  // Under the thumbs: at the bottom of a tall screen, at the sides of a wide one.
  ui::keep_to_edge(pad.object(), -1.f, pos.x < 0.f ? -1.f : 1.f);
  Text& label = ui::label(e, &pad.object(), "Label", text, {0.f, 0.f}, size, 26.f);
  label.bold = true;
  label.outline = true;  // the pads are see-through: over a light floor a plain white label is lost
  Vantor_UIDashboardButton& b = pad.object().add<Vantor_UIDashboardButton>();
  b._buttonType = kind;
  return b;
}

// The gear lever: a scroll bar of three steps, 0 park, 0.5 forward, 1 reverse, starting in park as
// the car does.
Vantor_UIDashboardButton& gear_lever(Engine& e, Object& driving) {
  Object& gear = ui::keep_to_side(ui::node(e, &driving, "Gear", {560.f, 60.f}, {100.f, 260.f}), 1.f);
  Vantor_UIDashboardButton& lever = gear.add<Vantor_UIDashboardButton>();
  lever._buttonType = ControlKind::Gear;
  Image& track = ui::image(e, &gear, "Lever", {0.f, 0.f}, {70.f, 240.f}, "gear_lever", kControlColor);
  ScrollBar& bar = track.object().add<ScrollBar>();
  bar.number_of_steps = 3;
  bar.size = 1.f / 3.f;
  bar.set_value_silently(0.f);
  static constexpr const char* kLetters[] = {"P", "D", "R"};
  for (int k = 0; k < 3; ++k) {
    Text& mark = ui::label(e, &gear, std::string(kLetters[k]) + "Mark", kLetters[k], {-70.f, 90.f - 90.f * float(k)},
                           {40.f, 40.f}, 28.f);
    mark.bold = true;
    mark.outline = true;
  }
  return lever;
}

void build_dashboard(MainScene& s, Object& hud) {
  Engine& e = s.engine;
  Object& canvas = ui::node(e, &hud, "VantorCanvas", {0.f, 0.f}, kScreen);
  canvas.set_tag("VantorCanvas");
  Vantor_DashboardDisplay& display = canvas.add<Vantor_DashboardDisplay>();
  display.display_type = Vantor_DashboardDisplay::DisplayType::Off;  // the launch switches it to Full
  Object& driving = ui::node(e, &canvas, "Driving", {0.f, 0.f}, kScreen);
  display.driving_controls = &driving;
  display.customization_controls = &ui::node(e, &canvas, "Customization", {0.f, 0.f}, kScreen);

  control(e, driving, "Left", "<", {-545.f, -255.f}, {140.f, 140.f}, ControlKind::Left);
  control(e, driving, "Right", ">", {-390.f, -255.f}, {140.f, 140.f}, ControlKind::Right);
  control(e, driving, "Gas", "Gas", {545.f, -240.f}, {130.f, 180.f}, ControlKind::Gas);
  control(e, driving, "Brake", "Brake", {400.f, -260.f}, {130.f, 140.f}, ControlKind::Brake);
  control(e, driving, "Handbrake", "Hand", {260.f, -270.f}, {120.f, 110.f}, ControlKind::Handbrake);
  // The Engine pad says whether the engine runs: lit in the accent over "ON", the plain pad's
  // grey over "OFF".
  Object& engine_pad =
      control(e, driving, "StartEngine", "Engine", {-545.f, -100.f}, {140.f, 96.f}, ControlKind::StartEngine).object();
  if (Object* label = engine_pad.find_child("Label")) {
    label->set_local_position({0.f, 16.f, 0.f});
    label->get<RectLayout>()->size = {140.f, 40.f};
  }
  Text& state = ui::label(e, &engine_pad, "State", "OFF", {0.f, -20.f}, {140.f, 36.f}, 24.f);
  state.bold = true;
  state.outline = true;
  display.engine_pad = engine_pad.get<Image>();
  display.engine_text = &state;
  display.engine_on_color = {ui::kAccentColor.r, ui::kAccentColor.g, ui::kAccentColor.b, 0.6f};
  display.engine_off_color = kControlColor;
  Vantor_UIDashboardButton& lever = gear_lever(e, driving);

  // A dark plate under the readouts: white figures over the lot's white lines would be lost.
  Object& plate = ui::panel(e, &driving, "ReadoutPlate", {30.f, -305.f}, {300.f, 100.f}, ui::kReadoutPlateColor);
  plate.get<Image>()->raycast_target = false;  // a drag that starts on it still looks around
  display.speed_text = &ui::label(e, &driving, "Speed", "0", {0.f, -290.f}, {200.f, 60.f}, 48.f);
  display.speed_text->bold = true;
  Text& unit = ui::label(e, &driving, "SpeedUnit", "km/h", {0.f, -330.f}, {200.f, 30.f}, 24.f);
  display.gear_text = &ui::label(e, &driving, "GearLabel", "P", {130.f, -290.f}, {60.f, 60.f}, 48.f);
  display.gear_text->bold = true;
  for (Object* readout : {&plate, &display.speed_text->object(), &unit.object(), &display.gear_text->object()})
    ui::keep_to_edge(*readout, -1.f);

  // By the lever; from the bumper, where the bay lies ahead on the horizon beside the lever at
  // the start, lower down (ShiftHint shows the one for the view).
  ShiftHint& watch = driving.add<ShiftHint>();
  watch.lever = &lever;
  for (const auto& [name, y] : {std::pair{"ShiftHint", 60.f}, std::pair{"BumperShiftHint", -100.f}}) {
    Object& hint = ui::keep_to_side(ui::panel(e, &driving, name, {330.f, y}, {300.f, 90.f}), 1.f);
    ui::label(e, &hint, "Label", "Shift to D to drive", {0.f, 0.f}, {290.f, 80.f}, 28.f).bold = true;
    (y > 0.f ? watch.Hint : watch.BumperHint) = &hint;
  }
  s.cm.display = &display;

  // The park arrow points at the lever's P from just left of it, clear of the letter, and goes
  // with the dashboard when a panel takes the screen.
  Image& gear_arrow = ui::image(e, &driving, "GearArrow", {400.f, 150.f}, {80.f, 80.f}, "gear_arrow", ui::kAccentColor);
  gear_arrow.raycast_target = false;
  ui::keep_to_side(gear_arrow.object(), 1.f);  // by the lever, wherever it stands
  ui::hidden(gear_arrow.object());
  s.cm.GearArrow = &gear_arrow.object();
}

}  // namespace

// =============================================================================================
// Hud: the overlay, the park arrow, the clocks and the dashboard.
// =============================================================================================
void build_level_hud(MainScene& s) {
  Engine& e = s.engine;
  Object& hud = ui::node(e, &s.canvas, "Hud", {0.f, 0.f}, kScreen);

  build_dashboard(s, hud);

  Object& orbit = ui::hidden(ui::node(e, &hud, "CameraOrbitCanvas", {0.f, 0.f}, kScreen));
  // Under the clock, clear of the parking sensors' bars in the middle.
  ui::keep_to_edge(ui::label(e, &orbit, "OrbitHint", "Drag to look around", {-470.f, 200.f}, {300.f, 32.f}, 22.f).object(),
                   1.f, -1.f);
  ui::keep_to_edge(ui::button(e, &orbit, "PauseBtn", "II", {570.f, 300.f}, {100.f, 100.f}, bind(s.cm, "Pause")).object(),
                   1.f, 1.f);
  s.cm.CameraOrbitCanvas = &orbit;


  build_clocks(s, hud);
}

// =============================================================================================
// The end-of-level panels.
// =============================================================================================
void build_end_panels(MainScene& s) {
  Engine& e = s.engine;
  // Each panel over the level is modal: the HUD under it, still in view, takes no tap. The
  // parked panel stands a little low, its top clear of the clock box in the top left corner.
  Object& complete =
      ui::modal(e, ui::hidden(ui::panel(e, &s.canvas, "LevelCompletePanel", {0.f, -10.f}, {760.f, 450.f})));
  ui::label(e, &complete, "Title", "Parked!", {0.f, 170.f}, {680.f, 80.f}, 60.f).bold = true;
  LevelComplete& outcome = complete.add<LevelComplete>();
  // Three empty slots under the stars, so one star or two read as a rating out of three and
  // the row stays centred on the panel whatever the award.
  Object& slots = ui::node(e, &complete, "StarSlots", {0.f, 60.f}, {420.f, 120.f});
  for (int k = 0; k < 3; ++k)
    ui::image(e, &slots, "Slot" + std::to_string(k), {-140.f + 140.f * float(k), 0.f}, {110.f, 110.f}, "star",
              {1.f, 1.f, 1.f, 0.16f})
        .raycast_target = false;
  Object& stars = ui::node(e, &complete, "Stars", {0.f, 60.f}, {420.f, 120.f});
  for (int k = 0; k < 3; ++k) {
    Image& star = ui::image(e, &stars, "Star" + std::to_string(k), {-140.f + 140.f * float(k), 0.f}, {110.f, 110.f},
                            "star", ui::kAccentColor);
    outcome.Stars[std::size_t(k)] = &ui::hidden(star.object());
  }
  ui::image(e, &complete, "CoinIcon", {-70.f, -45.f}, {44.f, 44.f}, "coin", ui::kAccentColor);
  outcome.text = &ui::label(e, &complete, "Coins", "", {40.f, -45.f}, {200.f, 56.f}, 44.f);
  outcome.text->bold = true;
  outcome.StarCalculator = s.cm.StarBox.empty() ? nullptr : s.cm.StarBox[0]->get<StarCalculator>();
  static constexpr const char* kNames[] = {"HomeBtn", "RestartBtn", "NextBtn"};
  static constexpr const char* kTexts[] = {"Home", "Restart", "Next"};
  static constexpr const char* kOps[] = {"Home", "Restart", "NextLevel"};
  button_row(s, complete, -165.f, kNames, kTexts, kOps, 2);  // next
  s.cm.LevelCompletePanel = &complete;

  // Between the two sensor bars, which stay readable above and below it.
  Object& crash = ui::modal(e, ui::hidden(ui::panel(e, &s.canvas, "LevelFailedPanel", {0.f, 0.f}, {720.f, 380.f})));
  ui::label(e, &crash, "Title", "Crashed!", {0.f, 120.f}, {680.f, 70.f}, 56.f).bold = true;
  ui::label(e, &crash, "Detail", "Mind the walls, cones and parked cars.", {0.f, 50.f}, {680.f, 40.f}, 28.f);
  fail_buttons(s, crash, -110.f);
  s.crash_panel = &crash;

  // The steering and help buttons flank the title; the idle creep's switch sits under the
  // buttons, and the sound settings add their row at the panel's foot (pause_panel's rows).
  Object& pause = ui::modal(e, ui::hidden(ui::panel(e, &s.canvas, "PausePanel", {0.f, pause_panel::kCentreY},
                                                    {pause_panel::kWidth, pause_panel::kHeight})));
  ui::label(e, &pause, "Title", "Paused", {0.f, pause_panel::kTitleRow}, {300.f, 80.f}, 60.f).bold = true;
  static constexpr const char* kPauseNames[] = {"HomeBtn", "RestartBtn", "ResumeBtn"};
  static constexpr const char* kPauseTexts[] = {"Home", "Restart", "Resume"};
  static constexpr const char* kPauseOps[] = {"Home", "Restart", "Resume"};
  button_row(s, pause, pause_panel::kActionRow, kPauseNames, kPauseTexts, kPauseOps, 2);  // resume
  s.cm.PausePanel = &pause;
}

}  // namespace bl

// What helps a player park beyond the level's own HUD: the view button that cycles the level
// camera's view (follow, above, bumper), the parking sensors' bars, front at the top of the
// screen and rear above the speed (both on the in-level overlay, so they show only in a level),
// the steering wheel that can stand in for the arrow pads, chosen on the pause panel, and the
// idle creep's switch beside it.
#include "level/idle_creep_choice.h"
#include "level/level_views.h"
#include "level/parking_sensors.h"
#include "level/steering_choice.h"
#include "level/steering_wheel.h"
#include "scenes/main_scene_parts.h"
#include "platform/ui/rect_layout.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

Image& sensor_bar(Engine& e, Object& parent, const char* name, const char* text, glm::vec2 at, bool label_above) {
  Image& bar = ui::image(e, &parent, name, at, {360.f, 30.f}, "", ui::kAccentColor);
  bar.fill_method = FillMethod::Horizontal;
  bar.raycast_target = false;  // a drag across it still looks around
  // The rear bar's name stands at its left end, so a panel in the middle (a crash) never hides it.
  Text& label = label_above ? ui::label(e, &bar.object(), "Label", text, {0.f, 34.f}, {360.f, 30.f}, 24.f)
                            : ui::label(e, &bar.object(), "Label", text, {-235.f, 0.f}, {100.f, 30.f}, 24.f);
  if (!label_above) label.align = TextAlign::Right;
  label.outline = true;
  ui::hidden(bar.object());
  return bar;
}

// The wheel where the arrow pads sit, below the engine button, and the switch on the pause panel.
void build_steering(MainScene& s, Object& holder) {
  register_steering_operations();
  Engine& e = s.engine;
  Object* driving = e.find_path("Canvas/Hud/VantorCanvas/Driving");
  if (!driving) return;
  SteeringChoice& choice = holder.add<SteeringChoice>();
  for (const char* pad : {"Left", "Right"})
    if (Object* arrow = driving->find_child(pad)) choice.Arrows.push_back(arrow);

  Image& wheel = ui::image(e, driving, "SteeringWheel", {-460.f, -250.f}, {200.f, 200.f}, "steering_wheel",
                           {1.f, 1.f, 1.f, 0.6f});
  wheel.raycast_target = false;  // it follows the finger itself, as the pads do
  SteeringWheel& turn = wheel.object().add<SteeringWheel>();
  turn.Marker = &ui::image(e, &wheel.object(), "Marker", {0.f, 80.f}, {44.f, 44.f}, "", ui::kAccentColor).object();
  choice.Wheel = &ui::hidden(ui::keep_to_edge(wheel.object(), -1.f, -1.f));

  if (s.cm.PausePanel) {
    Button& toggle = ui::button(e, s.cm.PausePanel, "SteeringBtn", "Steer: arrows", {-235.f, pause_panel::kTitleRow},
                                {200.f, 96.f},
                                bind(choice, "Toggle"));
    if (Object* label = toggle.object().find_child("Label")) {
      choice.Label = label->get<Text>();
      // Room inside the button's edges: the label's box is the button's less a margin each side.
      if (RectLayout* box = label->get<RectLayout>()) box->size = {170.f, 80.f};
      choice.Label->font_size = 26.f;
    }
  }
}

// The idle creep: on unless the player turns it off on the pause panel.
void build_idle_creep(MainScene& s, Object& holder) {
  register_idle_creep_operations();
  IdleCreepChoice& creep = holder.add<IdleCreepChoice>();
  if (!s.cm.PausePanel) return;
  Button& toggle = ui::button(s.engine, s.cm.PausePanel, "CreepBtn", "Creep: on",
                              {pause_panel::kCreepX, pause_panel::kSettingsRow}, {200.f, 96.f},
                              bind(creep, "Toggle"));
  if (Object* label = toggle.object().find_child("Label")) {
    creep.Label = label->get<Text>();
    creep.Label->font_size = 30.f;  // "Creep: off" within the button's edges
  }
}

}  // namespace

void build_level_aids(MainScene& s) {
  register_level_view_operations();
  Engine& e = s.engine;
  Object* overlay = s.cm.CameraOrbitCanvas;
  if (!overlay) return;

  Object& views = e.create("LevelViews");
  LevelViews& choice = views.add<LevelViews>();
  choice.OverheadAnchor = &e.create("OverheadView", &views);
  choice.BumperAnchor = &e.create("BumperView", &views);
  Button& button = ui::button(e, overlay, "ViewBtn", "View: follow", {365.f, 300.f}, {280.f, 100.f},
                              bind(choice, "NextView"));
  if (Object* label = button.object().find_child("Label")) choice.ViewLabel = label->get<Text>();
  ui::keep_to_edge(button.object(), 1.f, 1.f);  // beside the pause button

  Object& bars = ui::node(e, overlay, "Sensors", {0.f, 0.f}, {1280.f, 720.f});
  ParkingSensors& sensors = bars.add<ParkingSensors>();
  sensors.FrontBar = &sensor_bar(e, bars, "FrontBar", "front", {0.f, 215.f}, true);
  sensors.RearBar = &sensor_bar(e, bars, "RearBar", "rear", {0.f, -205.f}, false);
  ui::keep_to_edge(sensors.FrontBar->object(), 1.f);
  ui::keep_to_edge(sensors.RearBar->object(), -1.f);

  build_steering(s, views);
  build_idle_creep(s, views);

  // What the view from above keeps the car clear of: the top bar's clock, buttons and hint, the
  // dashboard's pads, lever and readouts, and the sensors' bars while they show.
  for (const char* path : {"Canvas/Hud/StarBox/StarBox0", "Canvas/Hud/StarBox/StarBox1",
                           "Canvas/Hud/CameraOrbitCanvas/PauseBtn", "Canvas/Hud/CameraOrbitCanvas/ViewBtn",
                           "Canvas/Hud/CameraOrbitCanvas/OrbitHint", "Canvas/Hud/VantorCanvas/Driving/Left",
                           "Canvas/Hud/VantorCanvas/Driving/Right", "Canvas/Hud/VantorCanvas/Driving/Gas",
                           "Canvas/Hud/VantorCanvas/Driving/Brake", "Canvas/Hud/VantorCanvas/Driving/Handbrake",
                           "Canvas/Hud/VantorCanvas/Driving/StartEngine", "Canvas/Hud/VantorCanvas/Driving/Gear",
                           "Canvas/Hud/VantorCanvas/Driving/ReadoutPlate", "Canvas/Hud/VantorCanvas/Driving/Speed",
                           "Canvas/Hud/VantorCanvas/Driving/SteeringWheel"})
    if (Object* part = e.find_path(path)) choice.Hud.push_back(part);
  choice.Hud.push_back(&sensors.FrontBar->object());
  choice.Hud.push_back(&sensors.RearBar->object());
}

}  // namespace bl

// What helps a player park beyond the level's own HUD: the view button that cycles the level
// camera's view (follow, above, bumper), and the parking sensors' bars, front at the top of the
// screen and rear above the speed. Both live on the in-level overlay, so they show only in a level.
#include "level/level_views.h"
#include "level/parking_sensors.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

Image& sensor_bar(Engine& e, Object& parent, const char* name, const char* text, glm::vec2 at) {
  Image& bar = ui::image(e, &parent, name, at, {360.f, 30.f}, "", ui::kAccentColor);
  bar.fill_method = FillMethod::Horizontal;
  bar.raycast_target = false;  // a drag across it still looks around
  ui::label(e, &bar.object(), "Label", text, {0.f, 34.f}, {360.f, 30.f}, 24.f);
  ui::hidden(bar.object());
  return bar;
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
  Button& button = ui::button(e, overlay, "ViewBtn", "View: follow", {385.f, 300.f}, {240.f, 100.f},
                              bind(choice, "NextView"));
  if (Object* label = button.object().find_child("Label")) choice.ViewLabel = label->get<Text>();

  Object& bars = ui::node(e, overlay, "Sensors", {0.f, 0.f}, {1280.f, 720.f});
  ParkingSensors& sensors = bars.add<ParkingSensors>();
  sensors.FrontBar = &sensor_bar(e, bars, "FrontBar", "front", {0.f, 215.f});
  sensors.RearBar = &sensor_bar(e, bars, "RearBar", "rear", {0.f, -205.f});
}

}  // namespace bl

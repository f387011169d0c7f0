#include "scenes/main_scene.h"

#include "flow/flow_operations.h"
#include "garage/garage_operations.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "scenes/main_scene_parts.h"
#include "scenes/scene_operations.h"

namespace bl {

void build_main_scene(Engine& engine) {
  // The buttons bind to these by name; a missing entry would stop the build.
  register_flow_operations();
  register_garage_operations();
  register_scene_operations();

  const GameContent& content = game_content();
  Object& canvas = engine.create("Canvas");
  canvas.add<Canvas>();
  canvas.add<RectLayout>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  CanvasManager& cm = canvas.add<CanvasManager>();
  MainScene scene{engine, content, season_table(content), canvas, cm};

  // UI, back to front. The garage lies above the level pages: a car chosen on the Impossible
  // page's car-choice panel opens the garage with that page still showing beneath, and the garage
  // must take the taps there (see build_garage_panel).
  build_top_bar_and_main_panel(scene);
  build_level_pages(scene);
  build_garage_panel(scene);
  build_mode_panel(scene);
  build_season_car_panels(scene);
  build_level_hud(scene);
  build_end_panels(scene);
  build_back_button_and_transitions(scene);
  build_showroom_notices(scene);
  set_cross_promo_template(scene);
  build_sound(scene);
  build_level_aids(scene);

  // The world.
  build_showroom_world(scene);
  build_showroom_camera(scene);
  frame_showroom_view(scene);
  build_level_world(scene);
  build_level_camera(scene);

  // The garage, over the showroom and the HUD it hangs from.
  build_garage(scene);
  build_quit_question(scene);
  build_help(scene);  // last: the card lies over every panel
}

}  // namespace bl

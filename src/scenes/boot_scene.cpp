#include "scenes/boot_scene.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "scenes/ui_build.h"
#include "services/game_initialize.h"
#include "services/initialize.h"

namespace bl {

void build_boot_scene(Engine& engine) {
  // The title lives on its own root: the boot object outlives the scene, the title must not.
  Object& canvas = engine.create("BootCanvas");
  canvas.add<Canvas>();
  canvas.add<RectLayout>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  ui::panel(engine, &canvas, "Backdrop", {0.f, 0.f}, {1280.f, 720.f}, {0.03f, 0.05f, 0.08f, 1.f});
  ui::label(engine, &canvas, "Title", "Bayline", {0.f, 40.f}, {900.f, 140.f}, 110.f).bold = true;
  ui::label(engine, &canvas, "Loading", "Warming up...", {0.f, -80.f}, {900.f, 40.f}, 28.f);

  // GameInitialize rides on the boot object: it lives for the whole run, so the analytics start
  // happens once, before the main scene and with it any level launch.
  Object& boot = engine.create("Boot");
  boot.add<initialize>();
  boot.add<GameInitialize>();
}

}  // namespace bl

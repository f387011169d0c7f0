#include "flow/canvas_manager.h"
#include "flow/canvas_manager_tables.h"

#include "level/get_trigger.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

using namespace canvas;

namespace {

constexpr Color kBayGreen{0.f, 1.f, 0.f, 1.f};
constexpr Color kBayYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};

Color halfway(const Color& from, const Color& to) {
  return {from.r + (to.r - from.r) * 0.5f, from.g + (to.g - from.g) * 0.5f, from.b + (to.b - from.b) * 0.5f,
          from.a + (to.a - from.a) * 0.5f};
}

}  // namespace

// =============================================================================================
// step_parking_bay_display: step 9 of the per-frame routine. With the four corners of a bay in
// the scene, the bay marker ("Placing") eases halfway to green each frame while all four hold the
// car and turns yellow at once otherwise; the park arrow shows only while all four hold it, the
// guide arrow only while none does. In the menus there is no bay and nothing changes.
// =============================================================================================
void CanvasManager::step_parking_bay_display() {
  const Engine& e = engine();
  int held = 0;
  for (std::string_view tag : kBayCorners) {
    const Object* corner = e.find_with_tag(tag);
    if (!corner) return;
    const GetTrigger* trigger = corner->get<GetTrigger>();
    held += trigger && trigger->Get;
  }

  MeshRenderer* marker = nullptr;
  if (Object* placing = e.find_with_tag("Placing")) marker = placing->get<MeshRenderer>();
  if (held == 4) {
    if (marker) marker->material.color = halfway(marker->material.color, kBayGreen);
    show(GearArrow);
  } else {
    if (marker) marker->material.color = kBayYellow;
    hide(GearArrow);
  }

  if (!Arrow) Arrow = e.find_with_tag("Arrow");
  if (held == 0)
    show(Arrow);
  else if (showing(Arrow))
    hide(Arrow);
}

}  // namespace bl

/*
 * Finds what lies under a point by walking the active canvases in drawing order and letting a
 * later hit replace an earlier one. tap_target makes that walk through visit, which tests objects
 * against their screen_rect. covered_at and resolve_tap start from its answer and climb the
 * parents, one to see whether the hit belongs to a given object, the other to find a button.
 */
#include "platform/ui/hit_test.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/tap_blocker.h"

namespace bl {

namespace {

bool catches_taps(const Object& o) {
  if (o.get<Button>() || o.get<TapBlocker>()) return true;
  const Image* image = o.get<Image>();
  return image && image->raycast_target;
}

// Depth first, tree order: the last hit is the top-most. Outside the canvas's area (`inside`
// false) only what is kept beside it counts.
void visit(Object& o, glm::vec2 point, Object*& top, bool inside) {
  if (!o.active_in_hierarchy()) return;
  // Once true it holds for the whole subtree, so the children of an object kept to a side can be
  // hit there too.
  inside = inside || EdgeAnchor::reaches_beside(o);
  // Takes the tap without a rectangle test, yet its own children come later in the walk and can
  // still win.
  if (const TapBlocker* blocker = o.get<TapBlocker>(); blocker && blocker->whole_screen) {
    top = &o;
  } else if (inside && catches_taps(o)) {
    const auto rect = screen_rect(o);
    if (rect && rect->contains(point)) top = &o;
  }
  for (Object* child : o.children()) visit(*child, point, top, inside);
}

}  // namespace

std::optional<ScreenRect> screen_rect(const Object& object) {
  const RectLayout* layout = object.get<RectLayout>();
  if (!layout) return std::nullopt;
  const glm::mat4 m = object.world_matrix();
  const glm::vec2 scale{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
  const glm::vec2 pivot_at{m[3].x, m[3].y};
  const glm::vec2 size = layout->size * scale;
  // For size 100 x 40, scale 2 and pivot (0.5, 0) at (300, 50), the rectangle runs from (200, 50)
  // to (400, 130).
  return ScreenRect{pivot_at - layout->pivot * size, pivot_at + (glm::vec2(1.f) - layout->pivot) * size};
}

std::optional<ScreenRect> canvas_area(const Object& canvas, int screen_height) {
  auto area = screen_rect(canvas);
  if (!area) return std::nullopt;
  area->min.y = std::min(area->min.y, 0.f);
  area->max.y = std::max(area->max.y, float(screen_height));
  return area;
}

void canvases_in_drawing_order(const Engine& engine, std::vector<Object*>& out) {
  out.clear();
  for (Object* root : engine.roots())
    if (root->active_in_hierarchy() && root->get<Canvas>()) out.push_back(root);
  // An insertion sort: stable, in place (std::stable_sort takes a buffer), and there are few.
  for (std::size_t k = 1; k < out.size(); ++k) {
    Object* const c = out[k];
    const int order = c->get<Canvas>()->sort_order;
    std::size_t j = k;
    // The strict > keeps equals in scene order.
    for (; j > 0 && out[j - 1]->get<Canvas>()->sort_order > order; --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

Object* tap_target(const Engine& engine, glm::vec2 point) {
  // Reused, so that a steady frame that hit-tests (the gamepad's focus) allocates nothing; main
  // thread only, as the whole engine is.
  static std::vector<Object*> canvases;
  canvases_in_drawing_order(engine, canvases);
  Object* top = nullptr;
  for (Object* canvas : canvases) {
    const auto area = canvas_area(*canvas, engine.app().screen_height());
    // A canvas without an area has no bounds, so its objects count as inside.
    visit(*canvas, point, top, !area || area->contains(point));
  }
  return top;
}

bool covered_at(const Engine& engine, const Object& object, glm::vec2 point) {
  const Object* top = tap_target(engine, point);
  // A hit on the object itself or on a descendant is not cover.
  for (const Object* o = top; o; o = o->parent())
    if (o == &object) return false;
  return top != nullptr;
}

TapResult resolve_tap(const Engine& engine, glm::vec2 point) {
  TapResult result;
  result.landed_on = tap_target(engine, point);
  for (Object* o = result.landed_on; o; o = o->parent()) {
    // Checked before Button, so an object with both presses nothing.
    if (o->get<TapBlocker>()) break;
    if (Button* b = o->get<Button>()) {
      result.button = b;
      break;
    }
  }
  return result;
}

}  // namespace bl

#include "garage/view_framing.h"

#include <algorithm>

#include "level/free_middle.h"
#include "level/screen_lens.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void ViewFraming::update() {
  const Object* car = nullptr;
  for (const Object* c : Cars)
    if (c && c->active_in_hierarchy()) {
      car = c;
      break;
    }
  const Object* body = car ? car->find_child("Body") : nullptr;
  const AppServices& app = engine().app();
  const int width = app.screen_width(), height = app.screen_height();
  if (!body || width <= 0 || height <= 0) return;
  const ScreenRect free = free_middle(Parts, width, height);
  const glm::vec2 inset = (free.max - free.min) * kMargin;
  const ScreenRect inside{free.min + inset, free.max - inset};
  if (inside.max.x - inside.min.x < 8.f || inside.max.y - inside.min.y < 8.f) return;

  const glm::mat4 m = body->world_matrix();
  corners_.clear();
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) corners_.push_back(Vec3(m * glm::vec4(x, y, z, 1.f)));
  const Vec3 aim = Vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f));

  for (const Framed& f : Views) {
    if (!f.view) continue;
    // Back from the car's middle along the ray through the free middle's centre, as near as
    // lets every corner in.
    const ScreenLens lens = ScreenLens::of(f.turn, field_of_view, width, height);
    const Vec3 back = -lens.ray(inside.centre());
    f.view->set_position(aim + back * lens.nearest_fit(aim, back, corners_, inside, kNearest, kFarthest));
    f.view->set_rotation(f.turn);
  }
}

}  // namespace bl

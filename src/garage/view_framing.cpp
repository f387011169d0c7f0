#include "garage/view_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "level/free_middle.h"
#include "level/screen_lens.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

namespace {

// Slides across the view: the first centres the car's span as the camera stands, each further
// one corrects what moving the camera in or out to fit has shifted it by.
constexpr int kSlides = 3;

}  // namespace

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
  if (std::none_of(Parts.begin(), Parts.end(), [](const Object* p) { return p && p->active_in_hierarchy(); })) return;
  const ScreenRect free = free_middle(Parts, width, height);
  const glm::vec2 inset = (free.max - free.min) * kMargin;
  if (free.max.x - free.min.x - 2.f * inset.x < 8.f || free.max.y - free.min.y - 2.f * inset.y < 8.f) return;

  const glm::mat4 m = body->world_matrix();
  corners_.clear();
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) corners_.push_back(Vec3(m * glm::vec4(x, y, z, 1.f)));
  const Vec3 aim = Vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f));

  for (const Framed& f : Views) {
    if (!f.view) continue;
    const ScreenLens lens = ScreenLens::of(f.turn, field_of_view, width, height);
    Vec3 eye = f.view->position();
    for (const float margin : {kMargin, kMargin * 0.5f, 0.f})
      if (fit(lens, free, margin, aim, eye)) break;
    f.view->set_position(eye);
    f.view->set_rotation(f.turn);
  }
}

// Where the camera stands to show every corner inside `free` less `margin` of it on each side:
// back from the car's middle along the ray through the room's centre, as near as lets every
// corner in, then slid across until their span is centred in the room, and fitted again. False
// (with `eye` as near as the wall lets it) when they do not all fit from inside the wall.
bool ViewFraming::fit(const ScreenLens& lens, const ScreenRect& free, float margin, const Vec3& aim, Vec3& eye) const {
  const glm::vec2 inset = (free.max - free.min) * margin;
  const ScreenRect inside{free.min + inset, free.max - inset};
  const Vec3 back = -lens.ray(inside.centre());
  Vec3 from = aim;
  for (int k = 0;; ++k) {
    const float farthest = std::clamp(reach(from, back), kNearest, kFarthest);
    eye = from + back * lens.nearest_fit(from, back, corners_, inside, kNearest, farthest);
    glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()}, at;
    for (const Vec3& p : corners_) {
      if (!lens.project(p - eye, at)) return false;
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    if (k == kSlides) return inside.contains(low) && inside.contains(high);
    // Moving the camera across by u at the car's depth moves the car on screen by -u.
    const glm::vec2 shift = (inside.centre() - (low + high) * 0.5f) / lens.pixels_per_unit;
    const float depth = (glm::conjugate(lens.turn) * (aim - eye)).z;
    from -= lens.turn * Vec3(shift * depth, 0.f);
  }
}

// How far along `back` from `from` a view may go and stay inside the wall: the larger root of
// |from + back d - stage| = wall on the ground.
float ViewFraming::reach(const Vec3& from, const Vec3& back) const {
  if (!Stage || wall <= 0.f) return kFarthest;
  const Vec3 centre = Stage->position();
  const glm::vec2 p{from.x - centre.x, from.z - centre.z}, v{back.x, back.z};
  const float a = glm::dot(v, v), b = glm::dot(p, v), c = glm::dot(p, p) - wall * wall;
  if (a < 1e-6f) return c <= 0.f ? kFarthest : 0.f;  // straight down
  const float disc = b * b - a * c;
  return disc < 0.f ? 0.f : (std::sqrt(disc) - b) / a;
}

}  // namespace bl

/*
 * Sizes four trigger boxes from the bay's dimensions and the car's own collider. At start the
 * footprint is measured, and only if that succeeds does fit write each volume's position and size.
 */
#include "level/bay_corner_fit.h"

#include <glm/common.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

// -1 left / back, +1 right / front, in the order of `corners`.
constexpr glm::vec2 kSides[4] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};

// Searches depth first, an object before its children; a tagged object without a BoxCollider does
// not end the search.
const BoxCollider* counted_box(const Object& o) {
  if (o.tag() == "PlayerCol")
    if (const BoxCollider* box = o.get<BoxCollider>()) return box;
  for (const Object* child : o.children())
    if (const BoxCollider* box = counted_box(*child)) return box;
  return nullptr;
}

}  // namespace

bool player_footprint(const Engine& engine, glm::vec2& out) {
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car || &car->engine() != &engine) return false;
  const BoxCollider* box = counted_box(car->object());
  if (!box) return false;
  const Vec3 scale = box->object().local_scale();
  out = {box->size.x * scale.x, box->size.z * scale.z};
  return true;
}

void BayCornerFit::start() {
  glm::vec2 footprint;
  if (player_footprint(engine(), footprint)) fit(footprint);
}

void BayCornerFit::fit(glm::vec2 footprint) {
  // A 1.8 x 4.4 car in the 2.6 x 5.2 bay with inset 0.05 gives 0.75 both ways. The floor keeps
  // sizes positive when the car fills the bay.
  const glm::vec2 reach = glm::max(bay_size - footprint - inset, glm::vec2(kMinReach));
  for (std::size_t k = 0; k < corners.size(); ++k) {
    BoxCollider* volume = corners[k];
    if (!volume) continue;
    // With reach 0.75 the x centre is 0.925, so the outer face lies at 1.3, on the bay's line.
    const glm::vec2 centre = kSides[k] * (bay_size - reach) * 0.5f;
    volume->object().set_local_position({centre.x, kCornerHeight * 0.5f + 0.05f, centre.y});
    volume->size = {reach.x, kCornerHeight, reach.y};
    volume->refresh();
  }
}

}  // namespace bl

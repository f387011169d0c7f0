#include "level/parking_sensors.h"

#include <algorithm>

#include "level/camera_controller.h"
#include "level/level_panels.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

constexpr Color kGreen{0.2f, 0.8f, 0.3f, 1.f};
constexpr Color kAmberColor{0.98f, 0.65f, 0.1f, 1.f};
constexpr Color kRedColor{0.9f, 0.15f, 0.15f, 1.f};
constexpr int kMaxPassThroughs = 4;  // ignored objects one ray may pass before it gives up

// The first hit along the ray that counts, or nothing within `range`. The world has been brought
// up to date for this moment once, before the first ray.
std::optional<float> cast(const PhysicsWorld& world, const RigidBody* own, Vec3 origin, const Vec3& dir, float range) {
  RaycastFilter filter;
  filter.ignore = own;
  float travelled = 0.f;
  for (int k = 0; k <= kMaxPassThroughs; ++k) {
    RaycastHit hit;
    if (!world.raycast_as_synced(origin, dir, range - travelled, &hit, filter)) return std::nullopt;
    if (!hit.object || hit.object->tag() != "Ignore") return travelled + hit.distance;
    constexpr float kStepPast = 0.01f;
    travelled += hit.distance + kStepPast;
    origin = hit.point + dir * kStepPast;
  }
  return std::nullopt;
}

// One bumper's three rays against a world already brought up to date.
std::optional<float> measure_synced(const PhysicsWorld& world, const Vantor_CarControllerV3& car, bool front_bumper) {
  const BoxCollider* box = car.object().get_in_children<BoxCollider>();
  if (!box) return std::nullopt;
  const Object& o = box->object();
  const glm::mat4 to_world = o.world_matrix();
  const Vec3 half = box->size * 0.5f;
  const float end = front_bumper ? 1.f : -1.f;
  const Vec3 dir = o.rotation() * Vec3(0.f, 0.f, end);
  std::optional<float> nearest;
  for (float side : {-0.8f, 0.f, 0.8f}) {
    const Vec3 local = box->center + Vec3(side * half.x, 0.f, end * half.z);
    const Vec3 origin = Vec3(to_world * glm::vec4(local, 1.f));
    if (auto gap = cast(world, car.rigid_body(), origin, dir, ParkingSensors::kRange))
      nearest = nearest ? std::min(*nearest, *gap) : *gap;
  }
  return nearest;
}

}  // namespace

std::optional<float> ParkingSensors::measure(const Vantor_CarControllerV3& car, bool front_bumper) {
  PhysicsWorld* world = physics_of(car.engine());
  if (!world) return std::nullopt;
  world->sync_transforms();
  return measure_synced(*world, car, front_bumper);
}

// Both bumpers at one moment: the world is brought up to date once for all six rays (each ray
// on its own would walk every body of the lot again to find that nothing moved).
void ParkingSensors::update() {
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  PhysicsWorld* world = car ? physics_of(car->engine()) : nullptr;
  if (world) world->sync_transforms();
  front_ = world ? measure_synced(*world, *car, true) : std::nullopt;
  rear_ = world ? measure_synced(*world, *car, false) : std::nullopt;
  show(FrontBar, front_);
  show(RearBar, rear_);
  std::optional<float> nearest = front_;
  if (rear_ && (!nearest || *rear_ < *nearest)) nearest = rear_;
  beep(nearest);
}

void ParkingSensors::show(Image* bar, std::optional<float> gap) {
  if (!bar) return;
  bar->object().set_active(gap.has_value());
  if (!gap) return;
  bar->set_fill_amount(1.f - *gap / kRange);
  bar->color = *gap < kRed ? kRedColor : *gap < kAmber ? kAmberColor : kGreen;
}

// Beeps only while a level is being driven: a beep every 0.6 s at the edge of range, quickening
// to every 0.1 s near the red line and nearly continuous inside it. A level that has ended
// against a wall leaves its car there, and the panel over it would otherwise beep on and on.
void ParkingSensors::beep(std::optional<float> nearest) {
  const CameraController* level = CameraController::instance;
  const bool driving = level && level->active_and_enabled() && level->LetsGo && !end_panel_showing(engine());
  Audio* audio = audio_of(engine());
  if (!beeps || !audio || !driving || !nearest) {
    since_beep_ = 1e9f;  // the first beep comes at once when something enters the range
    return;
  }
  const float t = std::clamp((*nearest - kRed) / (kRange - kRed), 0.f, 1.f);
  const float interval = *nearest < kRed ? 0.09f : 0.1f + 0.5f * t;
  since_beep_ += engine().time().delta_time;
  if (since_beep_ >= interval) {
    audio->play(Cue::SensorBeep, 0.6f);
    since_beep_ = 0.f;
  }
}

}  // namespace bl

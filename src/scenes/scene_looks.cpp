#include "scenes/scene_looks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

MeshRenderer& look(Object& o, std::string mesh, Color color = kWhite) {
  MeshRenderer* r = o.get<MeshRenderer>();
  if (!r) r = &o.add<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material.color = color;
  return *r;
}

// The car's own wheel radius when it is a vehicle; otherwise one that suits its height.
float wheel_radius_of(const Object& car, const CarDef& def) {
  if (const auto* controller = car.get<Vantor_CarControllerV3>()) return controller->mechanics.wheel_radius;
  return std::clamp(def.size.y * 0.225f, 0.28f, 0.46f);
}
float tyre_width_of(const CarDef& def) { return std::clamp(def.size.x * 0.12f, 0.18f, 0.28f); }

// Paints of the parked cars: the colours real car parks are full of, and a few bright ones.
constexpr Color kParkedPaints[] = {
    {0.82f, 0.82f, 0.84f, 1.f}, {0.1f, 0.1f, 0.12f, 1.f},   {0.55f, 0.57f, 0.6f, 1.f}, {0.93f, 0.93f, 0.91f, 1.f},
    {0.16f, 0.27f, 0.5f, 1.f},  {0.6f, 0.1f, 0.1f, 1.f},    {0.3f, 0.34f, 0.3f, 1.f},  {0.85f, 0.6f, 0.2f, 1.f},
    {0.2f, 0.45f, 0.55f, 1.f},  {0.45f, 0.32f, 0.25f, 1.f},
};

// A body mesh name for car `def`, stretched to `size` (its own, or a parked car's box) with its
// wheels where they stand on it.
std::string body_of(const CarDef& def, const Vec3& size, bool wheels) {
  CarBodyLook look;
  look.car_class = def.car_class;
  look.details = def.details;
  look.width = size.x;
  look.height = size.y;
  look.length = size.z;
  look.wheel_base = def.wheel_base * size.z / def.size.z;
  look.wheel_radius = def.wheel_radius * size.y / def.size.y;
  look.wheels = wheels;
  return car_body_mesh_name(look);
}

}  // namespace

void dress_ground(Object& ground, const LevelDef& level) {
  look(ground, "lot:" + std::to_string(level.lot_size.x) + ":" + std::to_string(level.lot_size.y));
}

void dress_surroundings(Engine& engine, Object& level, const LevelDef& def) {
  const std::string size = std::to_string(def.lot_size.x) + ":" + std::to_string(def.lot_size.y);
  Object& surroundings = engine.create("Surroundings", &level);
  for (const char* part : {"Town", "Sea"}) {
    Object& o = engine.create(part, &surroundings);
    o.set_local_position({def.lot_center.x, 0.f, def.lot_center.z});
    look(o, std::string(part[0] == 'T' ? "town:" : "sea:") + size);
  }
}

void dress_obstacle(Object& box, const BoxDef& def, int index, const std::vector<CarDef>& cars) {
  const std::string& k = def.kind;
  if (k == "car" && !cars.empty()) {
    // One of the game's own models, of the class the box's shape suits (tall boxes are
    // off-roaders, long ones saloons), picked by the obstacle's number, in a parked car's paint.
    const Vec3 s = def.size;
    const int car_class = s.y > 1.65f ? 3 : s.z > 4.45f ? 1 : s.z < 4.05f ? 0 : (index % 2 ? 2 : 1);
    std::vector<const CarDef*> fits;
    for (const CarDef& car : cars)
      if (car.car_class == car_class) fits.push_back(&car);
    if (fits.empty()) fits.push_back(&cars.front());
    const unsigned hash = unsigned(index) * 2654435761u;
    const CarDef& model = *fits[(hash >> 7) % fits.size()];
    look(box, body_of(model, s, true), kParkedPaints[(hash >> 3) % (sizeof kParkedPaints / sizeof kParkedPaints[0])]);
  } else if (k == "van") {
    look(box, "van", {0.9f, 0.9f, 0.9f, 1.f});
  } else if (k == "wall" || k == "kerb" || k == "pillar" || k == "barrier" || k == "bollard" || k == "crate" ||
             k == "shelter" || k == "stall" || k == "cone") {
    look(box, k);
  } else {
    look(box, "box", {0.6f, 0.6f, 0.62f, 1.f});
  }
}

void dress_bay(Engine& engine, Object& bay, const LevelDef& level) {
  Object& lines = engine.create("BayLines", &bay);
  look(lines, "bay_lines:" + std::to_string(level.bay_size.x) + ":" + std::to_string(level.bay_size.y));
  if (Object* arrow = bay.find_child("Arrow")) look(*arrow, "guide_arrow");
}

void dress_car(Engine& engine, Object& car, Object& body, const CarDef& def) {
  look(body, body_of(def, def.size, false), def.body_color);
  // Tyres on the car's wheel models, which the car turns and steers; the rims come with the rim
  // models the car fits. A car without wheel models gets still ones of its own.
  const float radius = wheel_radius_of(car, def);
  const std::string tyre = tyre_mesh_name(radius, tyre_width_of(def));
  static constexpr const char* kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    Object* wheel = car.find_child(kWheels[i]);
    if (!wheel) {
      wheel = &engine.create(kWheels[i], &car);
      const float side = i % 2 ? 1.f : -1.f, end = i < 2 ? 1.f : -1.f;
      wheel->set_local_position({side * (def.size.x - tyre_width_of(def)) * 0.5f, radius, end * def.size.z * 0.31f});
      Object& rim = engine.create("Rim", wheel);
      look(rim, rim_mesh_name(5, radius, tyre_width_of(def), side > 0.f));
    }
    look(*wheel, tyre);
  }
}

void dress_showroom_floor(Object& floor) { look(floor, "showroom_floor"); }

void dress_showroom_backdrop(Object& backdrop) { look(backdrop, "showroom_backdrop"); }

}  // namespace bl

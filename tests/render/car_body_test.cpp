// The generated car bodies against the cars they dress: the body stays in the box the car's
// collider fills, and the arches clear the tyres the car turns, for every car of the game and
// for the parked cars made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/mesh_library.h"
#include "scenes/content.h"

namespace bl {
namespace {

GameContent game_content() {
  GameContent c;
  std::string error;
  EXPECT_TRUE(load_content(BAYLINE_CONTENT_DIR, c, error)) << error;
  return c;
}

CarBodyLook look_of(const CarDef& car) {
  CarBodyLook look;
  look.car_class = car.car_class;
  look.details = car.details;
  look.width = car.size.x;
  look.height = car.size.y;
  look.length = car.size.z;
  look.wheel_base = car.wheel_base;
  look.wheel_radius = car.wheel_radius;
  return look;
}

// Whether a point of the body (in metres, the car's ground at y 0) lies inside a tyre: the
// car's wheels stand at half the track and half the wheel base, a wheel's radius up, as wide as
// the scene makes them.
bool in_a_tyre(const CarDef& car, const glm::vec3& p) {
  const float half_width = std::clamp(car.size.x * 0.12f, 0.18f, 0.28f) * 0.5f;
  for (float side : {-1.f, 1.f})
    for (float end : {-1.f, 1.f}) {
      const glm::vec3 c{side * car.track * 0.5f, car.wheel_radius, end * car.wheel_base * 0.5f};
      if (std::abs(p.x - c.x) < half_width && glm::length(glm::vec2(p.y - c.y, p.z - c.z)) < car.wheel_radius) return true;
    }
  return false;
}

TEST(CarBody, EveryCarsBodyStaysInItsBoxAndClearsItsTyres) {
  const GameContent content = game_content();
  ASSERT_FALSE(content.cars.empty());
  for (const CarDef& car : content.cars) {
    SCOPED_TRACE(car.name);
    for (const bool far : {false, true}) {
      const std::string name = car_body_mesh_name(look_of(car)) + (far ? ":far" : "");
      const MeshData* mesh = find_mesh(name);
      ASSERT_NE(mesh, nullptr) << name;
      // The collider is the box; only the mirrors may stand a few centimetres out of its sides.
      EXPECT_GE(mesh->min.y, -0.5f - 1e-4f);
      EXPECT_LE(mesh->max.y, 0.5f + 1e-4f);
      EXPECT_GE(mesh->min.z, -0.5f - 1e-4f);
      EXPECT_LE(mesh->max.z, 0.5f + 1e-4f);
      EXPECT_LE(std::max(-mesh->min.x, mesh->max.x) * car.size.x, car.size.x * 0.5f + 0.02f);
      // No face passes through a tyre: its corners, middle and edge middles all stay clear.
      int inside = 0;
      for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const glm::vec3 scale = car.size, lift{0.f, car.size.y * 0.5f, 0.f};
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) v[k] = mesh->vertices[mesh->indices[i + std::size_t(k)]].position * scale + lift;
        const glm::vec3 probes[] = {v[0], v[1], v[2], (v[0] + v[1] + v[2]) / 3.f, (v[0] + v[1]) * 0.5f,
                                    (v[1] + v[2]) * 0.5f, (v[0] + v[2]) * 0.5f};
        for (const glm::vec3& p : probes) inside += in_a_tyre(car, p);
      }
      EXPECT_EQ(inside, 0) << name;
    }
  }
}

// A parked car's body carries its own tyres (a shown car's wheels are objects of their own, which
// turn), standing on the ground.
TEST(CarBody, AParkedCarCarriesItsTyresInItsMesh) {
  const GameContent content = game_content();
  CarBodyLook look = look_of(content.cars.front());
  const MeshData* shown = find_mesh(car_body_mesh_name(look));
  look.wheels = true;
  const MeshData* parked = find_mesh(car_body_mesh_name(look));
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(parked, nullptr);
  // Its tyres reach the ground, where the shown body stands clear of it.
  EXPECT_LT(parked->min.y, shown->min.y);
  EXPECT_NEAR(parked->min.y, -0.5f, 0.01f);
}

// Far off, a parked car is drawn from a simpler stand-in: the same box, still on its tyres, in far
// fewer faces. The levels' parked vans, which are no car of the game's, have one of their own.
TEST(CarBody, AParkedCarsStandInKeepsItsShapeInFewerFaces) {
  const GameContent content = game_content();
  std::vector<std::string> parked_meshes = {"van"};
  for (const CarDef& car : content.cars) {
    CarBodyLook look = look_of(car);
    look.wheels = true;
    parked_meshes.push_back(car_body_mesh_name(look));
  }
  for (const std::string& name : parked_meshes) {
    SCOPED_TRACE(name);
    const MeshData* parked = find_mesh(name);
    const MeshData* far = find_mesh(name + ":far");
    ASSERT_NE(parked, nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(parked->stand_in, name + ":far");
    EXPECT_EQ(far->stand_in, "") << "a stand-in is the last step";
    EXPECT_LT(far->indices.size() * 10, parked->indices.size() * 8) << "at least a fifth fewer faces";
    EXPECT_NEAR(far->min.y, parked->min.y, 1e-4f) << "on its tyres";
    EXPECT_NEAR(far->max.y, parked->max.y, 0.02f);
    EXPECT_NEAR(far->min.z, parked->min.z, 0.02f);
    EXPECT_NEAR(far->max.z, parked->max.z, 0.02f);
  }
}

// A mesh the library lets go of is made again the same when it is asked for again.
TEST(MeshLibrary, AReleasedMeshIsMadeAgainTheSame) {
  const std::string name = "car_body:2:wk:190:138:440:265:33";
  const MeshData* first = find_mesh(name);
  ASSERT_NE(first, nullptr);
  const std::size_t vertices = first->vertices.size(), indices = first->indices.size();
  const glm::vec3 corner = first->vertices[first->indices.back()].position;
  release_mesh(name);
  const MeshData* again = find_mesh(name);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->vertices.size(), vertices);
  EXPECT_EQ(again->indices.size(), indices);
  EXPECT_EQ(again->vertices[again->indices.back()].position, corner);
  release_mesh("no_such_mesh");  // nothing to let go of
  EXPECT_EQ(find_mesh("no_such_mesh"), nullptr);
}

TEST(CarBody, NamesTheLibraryCannotMakeAreRefused) {
  const char* const refused[] = {
      "car_body:5:-:190:145:440:260:32",    // no sixth class
      "car_body:1:Q:190:145:440:260:32",    // no such detail
      "car_body:1::190:145:440:260:32",     // details must be "-" when none
      "car_body:1:-:190:145:440:420:32",    // the wheels do not fit under the body
      "car_body:1:-:190:60:440:260:32",     // wheels taller than the car
      "car_body:1:-:190:145:440:260",       // a measurement missing
      "car_body:1:-:190:145:440:260:32:far:wheels",  // the stand-in is the last word
  };
  for (const char* name : refused) EXPECT_EQ(find_mesh(name), nullptr) << name;
  EXPECT_NE(find_mesh("car_body:3:rsb:192:172:448:280:38:wheels:far"), nullptr);
}

}  // namespace
}  // namespace bl

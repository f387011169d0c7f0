// A headless engine with an in-memory store and an input the test drives, for the camera and
// motion components. Frames end the way the runner ends them: the input's edges and per-frame
// deltas clear after each frame.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"

namespace bl::test {

class CameraWorld : public ::testing::Test {
 protected:
  CameraWorld() {
    log_set_quiet(true);
    engine.set_service<PrefStore>(store.get());
    engine.set_service<Input>(&input);
  }
  ~CameraWorld() override { log_set_quiet(false); }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      engine.step_frame(dt);
      input.end_frame();
    }
  }

  // Builds objects the way a scene load does: callbacks wait until `build` returns.
  template <class F>
  void build(F&& f) {
    engine.build_scene([&](Engine&) { f(); });
  }

  Object& make(const char* name, Vec3 position = Vec3(0.f), Object* parent = nullptr) {
    Object& o = engine.create(name, parent);
    o.set_local_position(position);
    return o;
  }

  HeadlessServices services{std::filesystem::temp_directory_path(), 1280, 720};
  std::unique_ptr<PrefStore> store = PrefStore::open_in_memory();
  Input input;
  Engine engine{services};  // last: destroyed first, while store and input still live
};

inline void expect_vec_near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Degrees between two orientations, exact for small angles (acos of a dot product is not).
inline float rotation_gap(const Quat& a, const Quat& b) {
  const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

}  // namespace bl::test

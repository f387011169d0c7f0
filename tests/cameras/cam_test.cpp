// Cam: the showroom camera's exponential glide toward the chosen viewpoint.
#include "garage/cam.h"

#include <cmath>
#include <string>

#include "cameras/camera_world.h"

namespace bl::test {
namespace {

// Steps the showroom camera frame by frame and checks how much of the way to its viewpoint is
// left. A test first calls build_showroom, which makes the camera and its viewpoints and sets cam,
// then runs frames and reads the camera object's position and rotation. The camera publishes
// itself in Cam::instance when it starts, so a frame must run before a test goes through that
// pointer.
class CamTest : public CameraWorld {
 protected:
  // Viewpoints 0..4 along x at 100, 200, ...; each turned a little more about up.
  void build_showroom(float smoothness) {
    build([&] {
      Object& cam_obj = make("ShowroomCam");
      cam = &cam_obj.add<Cam>();
      cam->smoothness = smoothness;
      for (int i = 0; i < 5; ++i) {
        Object& v = make(("View" + std::to_string(i)).c_str(), {100.f * float(i + 1), 0.f, 0.f});
        v.set_rotation(angle_axis(20.f * float(i + 1), kUp));
        cam->TargetPos.push_back(&v);
      }
      // The first goal is 100 units and 20 degrees away, so the distance left reads as a
      // percentage.
      cam->Target = cam->TargetPos[0];
    });
  }
  Cam* cam = nullptr;
};

struct GlideCase {
  const char* name;
  float smoothness;
  float dt;
  // One minus smoothness times dt, not below zero: 2 * 0.02 leaves 0.96, while 400 * 0.02 = 8
  // leaves 0.
  float remaining_per_frame;  // fraction of the distance left after each frame
};

class CamGlideTest : public CamTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(CamGlideTest, EachFrameClosesSmoothnessTimesFrameTimeOfTheRemainingWay) {
  const GlideCase& p = GetParam();
  build_showroom(p.smoothness);
  const Object& self = cam->object();
  for (int n = 1; n <= 5; ++n) {
    frames(1, p.dt);
    const float remaining = 100.f - self.position().x;
    // The fraction compounds: at 0.96 a frame, 96 units are left after the first and 92.16 after
    // the second.
    EXPECT_NEAR(remaining, 100.f * std::pow(p.remaining_per_frame, float(n)), 1e-3f) << "frame " << n;
    EXPECT_LE(self.position().x, 100.f + 1e-4f) << "never past the viewpoint";
  }
  // An exact comparison holds here because the zero is a literal from the case table, not a
  // computed value.
  if (p.remaining_per_frame == 0.f)
    EXPECT_LT(rotation_gap(self.rotation(), cam->Target->rotation()), 0.01f) << "orientation arrives too";
  else
    EXPECT_GT(rotation_gap(self.rotation(), cam->Target->rotation()), 0.1f) << "and only then";
}

INSTANTIATE_TEST_SUITE_P(Rates, CamGlideTest,
                         ::testing::Values(GlideCase{"Smoothness2At50Fps", 2.f, 0.02f, 0.96f},
                                           GlideCase{"Smoothness2At25Fps", 2.f, 0.04f, 0.92f},
                                           GlideCase{"ExactlyOne", 50.f, 0.02f, 0.f},
                                           GlideCase{"MoreThanOneJumpsWithoutOvershoot", 400.f, 0.02f, 0.f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CamTest, OrientationClosesTheSameFractionAsPosition) {
  build_showroom(2.f);
  const float before = rotation_gap(cam->object().rotation(), cam->Target->rotation());
  ASSERT_NEAR(before, 20.f, 1e-3f);
  frames(1);
  // A normalised blend: close to 4 % of 20 degrees for so small a turn.
  EXPECT_NEAR(rotation_gap(cam->object().rotation(), cam->Target->rotation()), 20.f * 0.96f, 0.01f);
}

TEST_F(CamTest, StandsStillInAPause) {
  build_showroom(2.f);
  // One frame leaves the camera in mid-glide, so standing still afterwards cannot be mistaken for
  // having arrived.
  frames(1);
  const Vec3 at = cam->object().position();
  engine.set_time_scale(0.f);
  frames(20);
  expect_vec_near(cam->object().position(), at);
}

TEST_F(CamTest, SetTargetThroughTheInstanceRedirectsTheGlide) {
  // At the default frame time of 0.02 a smoothness of 50 closes the whole distance in one frame.
  build_showroom(50.f);
  EXPECT_EQ(Cam::instance, nullptr) << "published only when it starts";
  frames(1);
  ASSERT_EQ(Cam::instance, cam);
  Cam::instance->SetTarget(3);
  EXPECT_EQ(cam->Target, cam->TargetPos[3]);
  frames(1);
  expect_vec_near(cam->object().position(), {400.f, 0.f, 0.f});
}

TEST_F(CamTest, AnIndexOutsideTheViewpointsIsLoggedAndChangesNothing) {
  build_showroom(2.f);
  frames(1);
  // Valid indices are 0 to 4: one below, the first past the end, and one far outside.
  for (int bad : {-1, 5, 99}) {
    cam->SetTarget(bad);
    EXPECT_EQ(cam->Target, cam->TargetPos[0]) << bad;
    EXPECT_NE(std::string(log_last_line()).find("no viewpoint"), std::string::npos) << bad;
  }
}

TEST_F(CamTest, InstanceIsClearedOnlyByItsOwnDestroy) {
  build_showroom(2.f);
  Cam* second = nullptr;
  build([&] { second = &make("Second").add<Cam>(); });
  frames(1);
  Cam* const published = Cam::instance;  // whichever started last
  ASSERT_TRUE(published == cam || published == second);
  // The unpublished camera goes first: if its destroy cleared the pointer unconditionally, the one
  // still alive would be lost.
  Cam* const other = published == cam ? second : cam;
  engine.destroy(other->object());
  frames(1);
  EXPECT_EQ(Cam::instance, published);
  engine.destroy(published->object());
  frames(1);
  EXPECT_EQ(Cam::instance, nullptr);
}

}  // namespace
}  // namespace bl::test

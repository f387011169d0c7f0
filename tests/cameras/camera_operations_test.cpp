// The operation table entries that scene bindings and scripts use for the cameras.
#include "garage/camera_operations.h"

#include "cameras/camera_world.h"
#include "garage/cam.h"
#include "garage/canvas_camera.h"
#include "garage/mouse_orbit1.h"
#include "level/camera_controller.h"
#include "level/level_camera_operations.h"
#include "platform/core/operations.h"

namespace bl::test {
namespace {

// Checks that the camera operations can be found by name in the global table and that bound calls
// change the right component. SetUp registers both groups first, since lookup and binding depend
// on those entries. One test compares argument kinds, the other invokes bindings on a built scene
// and reads the result from the components.
class CameraOperationsTest : public CameraWorld {
 protected:
  void SetUp() override {
    register_camera_operations();
    register_level_camera_operations();
  }
};

TEST_F(CameraOperationsTest, EveryCalledOperationIsRegisteredWithItsArgumentKind) {
  const struct {
    const char* name;
    OpArg::Kind kind;
  } expected[] = {
      {"Cam.SetTarget", OpArg::Kind::Int},
      {"CanvasCamera.SetTarget", OpArg::Kind::Int},
      {"Mouse_Orbit1.Rotation", OpArg::Kind::Float},
      {"CameraController.SetTarget", OpArg::Kind::None},
  };
  for (const auto& e : expected) {
    const Operation* op = Operations::global().find(e.name);
    // Fatal on purpose: the next line reads through the pointer.
    ASSERT_NE(op, nullptr) << e.name;
    EXPECT_EQ(op->arg_kind, e.kind) << e.name;
  }
  EXPECT_EQ(Operations::global().find("Mouse_Orbit.SetTarget"), nullptr) << "private: not for scripts";
}

TEST_F(CameraOperationsTest, BoundCallsReachTheComponents) {
  Cam* cam = nullptr;
  CanvasCamera* canvas = nullptr;
  Mouse_Orbit1* orbit = nullptr;
  CameraController* cc = nullptr;
  Object* lose = nullptr;
  build([&] {
    cam = &make("ShowroomCam").add<Cam>();
    for (int i = 0; i < 5; ++i) cam->TargetPos.push_back(&make("View", {float(i), 0.f, 0.f}));
    canvas = &make("CanvasCam").add<CanvasCamera>();
    orbit = &make("Spinner").add<Mouse_Orbit1>();
    cc = &make("Camera").add<CameraController>();
    lose = &make("LoseView");
    cc->LoseTransform = lose;
  });
  // Gives the components their start and sets the frame time that the spin below is scaled by.
  frames(1, 0.02f);
  // Entry 2 of five views, so neither a default of 0 nor the last entry would pass.
  EXPECT_TRUE(bind(*cam, "SetTarget", OpArg::of(2)).invoke());
  EXPECT_EQ(cam->Target, cam->TargetPos[2]);
  EXPECT_TRUE(bind(*canvas, "SetTarget", OpArg::of(4)).invoke());
  EXPECT_EQ(canvas->i, 4);
  EXPECT_EQ(CanvasCamera::instance, canvas);
  const Quat before = orbit->object().rotation();
  EXPECT_TRUE(bind(*orbit, "Rotation", OpArg::of(0.25f)).invoke());
  // 0.25 x 360 x 0.02 = 1.8 degrees, in the negative sense about the object's own forward axis.
  EXPECT_LT(rotation_gap(orbit->object().rotation(), before * angle_axis(-1.8f, kForward)), 1e-3f);
  EXPECT_TRUE(bind(*cc, "SetTarget").invoke());
  EXPECT_EQ(cc->Target, lose);
}

}  // namespace
}  // namespace bl::test

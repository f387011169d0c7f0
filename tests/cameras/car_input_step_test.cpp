// The game's part of the car's input step: the level camera's engine-start request, consumed on
// the car's next input step and toggling the engine, only while the level camera is switched on.
#include "level/car_input_step.h"

#include <memory>

#include "cameras/camera_world.h"
#include "level/camera_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl::test {
namespace {

// Runs a physics car and a level camera together to check how an engine-start request passes from
// CameraController::EngineStart to the car. SetUp installs the input step hook and builds ground,
// car and a switched-off controller; launch then starts the intro, which raises the flag at its
// end. The hook clears the flag and toggles the engine on the car's next input step, provided the
// controller is on and its object is shown and tagged "Cam". TearDown removes the hook again
// because it is static and would carry over into other tests.
class CarInputStepTest : public CameraWorld {
 protected:
  void SetUp() override {
    install_car_input_step();
    build([&] {
      Object& ground = make("Ground", {0.f, -0.5f, 0.f});
      // One unit thick and centred at -0.5, so its top lies at height 0, just where the car's
      // origin is.
      ground.add<BoxCollider>().size = {200.f, 1.f, 200.f};

      Object& car_obj = make("Car");
      car_obj.set_tag("Player");
      RigidBody& body = car_obj.add<RigidBody>();
      body.mass = 1100.f;
      BoxCollider& shell = car_obj.add<BoxCollider>();
      shell.size = {1.7f, 1.f, 3.8f};
      shell.center = {0.f, 0.9f, 0.f};
      car = &car_obj.add<Vantor_CarControllerV3>();
      make("Anchor", {0.f, 3.f, -8.f}, &car_obj).set_tag("PlayerCam");

      cam_obj = &make("Camera", {0.f, 5.f, -12.f});
      cam_obj->set_tag("Cam");
      cc = &cam_obj->add<CameraController>();
      cc->smoothTime = 2.f;
      cc->set_enabled(false);  // as the main scene has it until a launch
    });
  }
  void TearDown() override { Vantor_CarControllerV3::input_step_hook = nullptr; }

  void launch() {
    cc->set_enabled(true);
    // The start frame; the 100 frames of the intro are counted after it.
    frames(1);
  }

  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(engine);  // goes before the engine
  Vantor_CarControllerV3* car = nullptr;
  Object* cam_obj = nullptr;
  CameraController* cc = nullptr;
};

TEST_F(CarInputStepTest, TheIntrosRequestStartsTheEngineOnTheCarsNextInputStep) {
  launch();
  for (int i = 0; i < 99; ++i) {
    frames(1);
    ASSERT_FALSE(car->engine_running()) << "the engine stays off through the intro, frame " << i;
  }
  frames(1);
  ASSERT_TRUE(cc->EngineStart);
  // The car's input step comes before the camera's update within a frame, so a request waits one
  // frame.
  EXPECT_FALSE(car->engine_running()) << "raised after this frame's input step";
  frames(1);
  EXPECT_FALSE(cc->EngineStart) << "consumed";
  EXPECT_TRUE(car->engine_running());
  // A flag left standing would toggle the engine again in these frames.
  frames(50);
  EXPECT_TRUE(car->engine_running()) << "one request, one toggle";
}

TEST_F(CarInputStepTest, ARequestWhileTheEngineRunsStopsItAndLetsGoOfTheThrottle) {
  launch();
  // 100 frames end the intro and one more lets the car consume the request.
  frames(101);
  ASSERT_TRUE(car->engine_running());
  // The axis stays held through the stop, so the zero throttle below comes from the engine being
  // off and not from a released pedal.
  input.set_axis("Vertical", 1.f);
  frames(10);
  ASSERT_GT(car->throttle_input(), 0.f);
  cc->EngineStart = true;
  frames(1);
  EXPECT_FALSE(cc->EngineStart);
  EXPECT_FALSE(car->engine_running());
  EXPECT_EQ(car->throttle_input(), 0.f) << "gas still held, but the engine is off";
}

struct WhoActsCase {
  const char* name;
  bool launched;    // the level camera's controller switched on
  bool tagged_cam;  // and on the object tagged "Cam"
  bool shown;
  // Serves both checks: the engine starts out off, so a consumed request leaves it running and the
  // flag cleared, an ignored one the reverse.
  bool consumed;
};

class CarInputStepWhoTest : public CarInputStepTest, public ::testing::WithParamInterface<WhoActsCase> {};

TEST_P(CarInputStepWhoTest, TheRequestIsActedOnOnlyWhileTheLevelCameraIsOn) {
  const WhoActsCase& p = GetParam();
  // Launching comes before untagging or hiding, so these rows take the condition away from a
  // controller that has already started.
  if (p.launched) launch();
  if (!p.tagged_cam) cam_obj->set_tag("Untagged");
  if (!p.shown) cam_obj->set_active(false);
  cc->EngineStart = true;
  // Far fewer than the intro's 100 frames, so the request set by hand is the only one in play.
  frames(3);
  EXPECT_EQ(car->engine_running(), p.consumed);
  EXPECT_EQ(cc->EngineStart, !p.consumed);
}

// The first row meets all three conditions; each other row breaks exactly one.
INSTANTIATE_TEST_SUITE_P(Cases, CarInputStepWhoTest,
                         ::testing::Values(WhoActsCase{"Launched", true, true, true, true},
                                           WhoActsCase{"NotYetLaunched", false, true, true, false},
                                           WhoActsCase{"ControllerOnAnUntaggedObject", true, false, true, false},
                                           WhoActsCase{"CameraHidden", true, true, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CarInputStepTest, UnderKeyboardControlTheStartKeyTogglesTooButOnlyInALevel) {
  const struct {
    bool keyboard, launched, running_after;
  } cases[] = {
      {true, true, true},
      {false, true, false},  // the key belongs to keyboard control
      {true, false, false},  // in the menus the key does nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keyboard " << c.keyboard << ", launched " << c.launched);
    car->keyboard_control = c.keyboard;
    cc->set_enabled(c.launched);
    // The cases share one car and camera, so the flag and the engine are reset before each.
    cc->EngineStart = false;
    if (car->engine_running()) car->stop_engine();
    frames(1);
    input.set_key(Key::StartEngine, true);
    frames(1);
    // Released before the second press, as the toggle needs a new key-down edge.
    input.set_key(Key::StartEngine, false);
    EXPECT_EQ(car->engine_running(), c.running_after);
    if (!c.running_after) continue;
    input.set_key(Key::StartEngine, true);  // a second press stops it again
    frames(1);
    input.set_key(Key::StartEngine, false);
    EXPECT_FALSE(car->engine_running());
  }
}

}  // namespace
}  // namespace bl::test

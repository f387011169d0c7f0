// Scripts and the car: the "car" dump section and the gear command, run through the real
// runtime and script runner on a small lot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/vehicle_dump.h"
#include "platform/vehicle/vehicle_operations.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "platform/vehicle/vehicle_builder.h"
#include "support/temp_folder.h"

namespace bl::test {
namespace {

// The lot carries what these tests reach by name or through the gear command: a car called
// "Player" with its engine set to start, and a gear lever with its scroll bar under
// "VantorCanvas". The ground box is 1 m thick and centred at y -0.5, so its top lies at y 0.
void build_lot(Engine& e) {
  Object& ground = e.create("Ground");
  ground.set_position({0.f, -0.5f, 0.f});
  ground.add<BoxCollider>().size = {200.f, 1.f, 200.f};
  Vantor_CarControllerV3& car = build_vehicle(e, {.name = "Player"});
  car.start_engine_on_start = true;
  Object& canvas = e.create("VantorCanvas");
  canvas.add<Canvas>();
  Object& lever = e.create("Gear", &canvas);
  lever.add<Vantor_UIDashboardButton>()._buttonType = ControlKind::Gear;
  e.create("Slider", &lever).add<ScrollBar>().number_of_steps = 3;
}

class VehicleScriptTest : public ::testing::Test {
 protected:
  VehicleScriptTest() {
    log_set_quiet(true);
    register_vehicle_script();
    register_vehicle_operations();
    runtime = std::make_unique<GameRuntime>(RuntimeConfig{folder.path(), 60, 1},
                                            std::vector<SceneDef>{{"lot", build_lot}});
    // ASSERT_TRUE cannot be used in a constructor, so a failed start is recorded and the test body
    // still runs.
    EXPECT_TRUE(runtime->start());
  }
  ~VehicleScriptTest() override {
    // Members outlive the destructor body, so the explicit reset tears the scene down while the
    // log is still quiet. The hook is static and would otherwise carry over into the next test.
    runtime.reset();
    Vantor_CarControllerV3::input_step_hook = nullptr;
    log_set_quiet(false);
  }

  // Each call makes a new runner on the same runtime, so car, gear and held input carry over
  // between scripts, while out and err hold only the latest script's text.
  bool run(const std::string& script) {
    out.str({});
    err.str({});
    std::istringstream in(script);
    ScriptRunner runner(*runtime, out, err);
    return runner.run(in);
  }
  // Parses all of out as one JSON document, so the script must print nothing but the dump; at()
  // throws if the "car" section is absent.
  nlohmann::json car_dump() {
    EXPECT_TRUE(run("dump\n")) << err.str();
    return nlohmann::json::parse(out.str()).at("car");
  }

  // Declared before the runtime, which is built from its path.
  TempFolder folder;
  std::unique_ptr<GameRuntime> runtime;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(VehicleScriptTest, DumpShowsTheCarAndTheGearCommandMovesTheLever) {
  ASSERT_TRUE(run("frames 30\n")) << err.str();
  nlohmann::json car = car_dump();
  EXPECT_EQ(car["object"], "Player");
  EXPECT_EQ(car["gear_letter"], "D");
  EXPECT_EQ(car["engine_running"], true);
  EXPECT_EQ(car["speed_kmh"], 0.0);

  ASSERT_TRUE(run("gear R\ninput Vertical 1\nseconds 2\n")) << err.str();
  car = car_dump();
  EXPECT_EQ(car["gear_letter"], "R");
  EXPECT_EQ(car["gear"], -1);
  EXPECT_EQ(car["semi_automatic_gear"], true);
  EXPECT_GT(car["speed_kmh"].get<double>(), 5.0);
  // The car is built facing +z, so reversing takes z below zero.
  EXPECT_LT(car["position"][2].get<double>(), -1.0);

  ASSERT_TRUE(run("gear p\nseconds 2\n")) << err.str();  // park, gas still held: it stops
  car = car_dump();
  EXPECT_EQ(car["gear_letter"], "P");
  EXPECT_EQ(car["neutral"], true);
  EXPECT_LT(car["speed_kmh"].get<double>(), 0.1);

  // The numbers are x, y, z and yaw: 10 and 5 come back as position[0] and position[2], 90 as yaw.
  ASSERT_TRUE(run("place Player 10 0 5 90\nframes 1\n")) << err.str();
  car = car_dump();
  EXPECT_NEAR(car["position"][0].get<double>(), 10.0, 0.01);
  EXPECT_NEAR(car["position"][2].get<double>(), 5.0, 0.01);
  EXPECT_NEAR(car["yaw"].get<double>(), 90.0, 0.1);
}

TEST_F(VehicleScriptTest, PackageOperationsRunFromScripts) {
  ASSERT_TRUE(run("frames 2\ncall Vantor_CarControllerV3.StopEngine\ncall Vantor_CarControllerV3.ChangeGear -1\n"))
      << err.str();
  nlohmann::json car = car_dump();
  EXPECT_EQ(car["engine_running"], false);
  EXPECT_EQ(car["gear"], -1);
  // The stock spring of the script runner's 1,200 kg car: it holds the car at mid travel.
  ASSERT_TRUE(run("call Vantor_CarControllerV3.SaveStats\nexpect pref VantorPlayerSpring 29430.002\n")) << err.str();
}

TEST_F(VehicleScriptTest, GearCommandRefusesWhatItCannotDo) {
  EXPECT_FALSE(run("gear X\n"));
  EXPECT_NE(err.str().find("not a lever position"), std::string::npos) << err.str();
  // D is a valid letter, so with the canvas hidden the refusal can only come from the lever being
  // out of reach.
  runtime->engine().find_path("VantorCanvas")->set_active(false);
  EXPECT_FALSE(run("gear D\n"));
  EXPECT_NE(err.str().find("no gear lever"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace bl::test

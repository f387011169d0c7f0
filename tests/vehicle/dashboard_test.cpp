// The dashboard: the gear lever's positions and the game's hook on it, the held pedals and
// steering controls under the pointer, the display types, and the rims.
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_dashboard_display.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

class DashboardTest : public VehicleTest {
 protected:
  ~DashboardTest() override { Vantor_UIDashboardButton::gear_changed_hook = nullptr; }

  // The dashboard as a scene builds it: a canvas, the display, a driving panel with a gas pedal
  // at the screen's bottom right and the gear lever, and a customisation panel.
  void build_dashboard() {
    engine.build_scene([&](Engine& e) {
      Object& canvas = e.create("VantorCanvas");
      canvas.set_tag("VantorCanvas");
      canvas.add<Canvas>();
      display = &canvas.add<Vantor_DashboardDisplay>();
      Object& driving = e.create("Driving", &canvas);
      Object& custom = e.create("Customization", &canvas);
      display->driving_controls = &driving;
      display->customization_controls = &custom;
      speed = &e.create("Speed", &driving).add<Text>();
      gear_label = &e.create("GearLabel", &driving).add<Text>();
      display->speed_text = speed;
      display->gear_text = gear_label;

      Object& gas_object = e.create("Gas", &driving);
      gas_object.set_local_position({500.f, -250.f, 0.f});  // canvas units from the centre
      gas_object.add<RectLayout>().size = {120.f, 160.f};
      gas = &gas_object.add<Vantor_UIDashboardButton>();
      gas->_buttonType = ControlKind::Gas;

      Object& lever_object = e.create("Gear", &driving);
      lever = &lever_object.add<Vantor_UIDashboardButton>();
      lever->_buttonType = ControlKind::Gear;
      Object& bar_object = e.create("Slider", &lever_object);
      bar = &bar_object.add<ScrollBar>();
      bar->number_of_steps = 3;
      bar->set_value_silently(0.f);
    });
    frame();  // the lever starts and takes its scroll bar
  }

  Vantor_DashboardDisplay* display = nullptr;
  Vantor_UIDashboardButton* gas = nullptr;
  Vantor_UIDashboardButton* lever = nullptr;
  ScrollBar* bar = nullptr;
  Text* speed = nullptr;
  Text* gear_label = nullptr;
};

struct Shift {
  float value;
  int position;
  bool neutral;
  int gear;
  friend void PrintTo(const Shift& s, std::ostream* os) { *os << "lever at " << s.value; }
};

class GearLeverTest : public DashboardTest, public ::testing::WithParamInterface<std::vector<Shift>> {};

TEST_P(GearLeverTest, PositionsMapToParkForwardAndReverse) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  ASSERT_EQ(lever->gear_slider(), bar);
  std::vector<int> hooked;
  Vantor_UIDashboardButton::gear_changed_hook = [&](Vantor_UIDashboardButton& b, int p) {
    EXPECT_EQ(&b, lever);
    hooked.push_back(p);
  };
  std::vector<int> expected_hooks;
  int last = lever->gearDirection;
  for (const Shift& s : GetParam()) {
    bar->set_value(s.value);
    EXPECT_EQ(lever->gearDirection, s.position) << s.value;
    EXPECT_EQ(car.neutral, s.neutral) << s.value;
    EXPECT_EQ(car.gear(), s.gear) << s.value;
    EXPECT_TRUE(car.semi_automatic_gear) << s.value;
    if (s.position != last) expected_hooks.push_back(s.position);
    last = s.position;
  }
  EXPECT_EQ(hooked, expected_hooks);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, GearLeverTest,
    ::testing::Values(std::vector<Shift>{{0.5f, 1, false, 0}, {1.f, 2, false, -1}, {0.f, 0, true, -1}},
                      // 0.3 snaps to the middle step; 0.9 to the reverse end
                      std::vector<Shift>{{0.3f, 1, false, 0}, {0.9f, 2, false, -1}, {0.6f, 1, false, 0}},
                      std::vector<Shift>{{1.f, 2, false, -1}, {0.5f, 1, false, 0}, {0.f, 0, true, 0}}));

TEST_F(DashboardTest, LeverWithoutStepsUsesTheCeilingOfTwiceItsValue) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  bar->number_of_steps = 0;
  std::vector<int> hooked;
  Vantor_UIDashboardButton::gear_changed_hook = [&](Vantor_UIDashboardButton&, int p) { hooked.push_back(p); };
  bar->set_value(0.3f);  // position 1
  bar->set_value(0.5f);  // still 1: nothing happens
  EXPECT_EQ(hooked, std::vector<int>{1});
  bar->set_value(0.51f);
  EXPECT_EQ(lever->gearDirection, 2);
  EXPECT_EQ(car.gear(), -1);
  bar->set_value(0.01f);
  EXPECT_EQ(lever->gearDirection, 1);
  bar->set_value(0.f);
  EXPECT_EQ(lever->gearDirection, 0);
  EXPECT_TRUE(car.neutral);
  EXPECT_EQ(hooked, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(DashboardTest, LeverWithNoActivePlayerCarDoesNothing) {
  build_dashboard();
  int hooks = 0;
  Vantor_UIDashboardButton::gear_changed_hook = [&](Vantor_UIDashboardButton&, int) { ++hooks; };
  bar->set_value(1.f);
  EXPECT_EQ(lever->gearDirection, 0);
  EXPECT_EQ(hooks, 0);
}

TEST_F(DashboardTest, ParkFromTheLeverHoldsTheCarAndDriveReleasesIt) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  car.start_engine();
  bar->set_value(0.5f);
  input.set_axis("Vertical", 1.f);
  seconds(2.f);
  EXPECT_GT(car.forward_speed_kmh(), 10.f);
  bar->set_value(0.f);  // park while the gas is still held
  seconds(3.f);
  EXPECT_LT(car.speed_kmh(), 0.1f);
  bar->set_value(1.f);  // reverse, gas held: backwards
  seconds(2.f);
  EXPECT_LT(car.forward_speed_kmh(), -5.f);
}

TEST_F(DashboardTest, GasPedalIsHeldWhileThePointerThatPressedItStaysDown) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  car.start_engine();
  const glm::vec2 pedal{640.f + 500.f, 360.f - 250.f};  // screen pixels (1280 x 720)

  input.set_pointer({100.f, 100.f}, true);  // down elsewhere: nothing
  frames(2);
  EXPECT_FALSE(gas->held());
  input.set_pointer({100.f, 100.f}, false);
  frame();

  input.set_pointer(pedal + glm::vec2(50.f, 70.f), true);  // inside, near a corner
  frames(2);
  EXPECT_TRUE(gas->held());
  EXPECT_GT(car.throttle_input(), 0.f);  // an on/off pad eases in as a key does
  seconds(1.f);
  EXPECT_EQ(car.throttle_input(), 1.f);
  input.set_pointer({10.f, 10.f}, true);  // slides off, still down: still held
  frame();
  EXPECT_TRUE(gas->held());
  seconds(1.f);
  EXPECT_GT(car.forward_speed_kmh(), 3.f);
  input.set_pointer({10.f, 10.f}, false);
  frames(2);
  EXPECT_FALSE(gas->held());
  frames(10);
  EXPECT_EQ(car.throttle_input(), 0.f);

  input.set_pointer(pedal + glm::vec2(70.f, 0.f), true);  // just outside
  frames(2);
  EXPECT_FALSE(gas->held());
}

TEST_F(DashboardTest, ScriptedPressesOfEachKind) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  Vantor_UIDashboardButton* controls[7] = {};
  engine.build_scene([&](Engine& e) {
    for (int k = 0; k < 7; ++k) {
      auto& b = e.create("Control" + std::to_string(k), &display->object()).add<Vantor_UIDashboardButton>();
      b._buttonType = ControlKind(k);
      controls[k] = &b;
    }
  });
  gas->pointer_control = false;
  car.start_engine();
  frame();
  auto press = [&](ControlKind k) { controls[int(k)]->press(); };
  auto release = [&](ControlKind k) { controls[int(k)]->release(); };

  press(ControlKind::Brake);
  seconds(0.2f);  // the pad eases in as a foot does, and once it is down...
  EXPECT_EQ(car.brake_input(), 0.f);  // ...at a standstill the automatic takes reverse...
  EXPECT_EQ(car.gear(), -1);
  EXPECT_GT(car.throttle_input(), 0.f);  // ...and the brake pedal drives backwards
  seconds(1.f);
  EXPECT_EQ(car.throttle_input(), 1.f);
  release(ControlKind::Brake);
  press(ControlKind::Right);
  press(ControlKind::Handbrake);
  seconds(1.2f);
  EXPECT_EQ(car.steer_input(), 1.f);
  EXPECT_TRUE(car.handbrake());
  release(ControlKind::Right);
  release(ControlKind::Handbrake);
  press(ControlKind::Left);
  seconds(1.2f);
  EXPECT_EQ(car.steer_input(), -1.f);
  release(ControlKind::Left);

  press(ControlKind::Reverse);  // a tap swaps the gear and makes the gearing semi-automatic
  EXPECT_EQ(car.gear(), 0);
  EXPECT_TRUE(car.semi_automatic_gear);
  release(ControlKind::Reverse);

  press(ControlKind::StartEngine);  // a tap is the start-engine control going down
  frame();
  EXPECT_FALSE(car.engine_running());
  frame();
  EXPECT_FALSE(car.engine_running());  // once, not every frame it is held
  release(ControlKind::StartEngine);
  press(ControlKind::StartEngine);
  frame();
  EXPECT_TRUE(car.engine_running());

  press(ControlKind::Gas);
  frame();
  EXPECT_GT(car.throttle_input(), 0.f);
  seconds(1.f);
  EXPECT_EQ(car.throttle_input(), 1.f);
}

TEST_F(DashboardTest, DisplayTypesShowTheirPanelsAndFullShowsTheReadouts) {
  Vantor_CarControllerV3& car = make_car();
  build_dashboard();
  Object& driving = *display->driving_controls;
  Object& custom = *display->customization_controls;
  EXPECT_TRUE(driving.active_self());
  EXPECT_FALSE(custom.active_self());
  EXPECT_EQ(gear_label->text(), "D");
  EXPECT_EQ(speed->text(), "0");

  display->set_display_type(Vantor_DashboardDisplay::DisplayType::Customization);
  EXPECT_FALSE(driving.active_self());
  EXPECT_TRUE(custom.active_self());
  display->set_display_type(Vantor_DashboardDisplay::DisplayType::Off);
  EXPECT_FALSE(driving.active_self());
  EXPECT_FALSE(custom.active_self());
  EXPECT_TRUE(display->object().active_self());  // it can be switched back on
  display->SetDisplayType(7);  // refused
  EXPECT_EQ(display->display_type, Vantor_DashboardDisplay::DisplayType::Off);
  display->display_type = Vantor_DashboardDisplay::DisplayType::Full;  // the field alone does it too
  frame();
  EXPECT_TRUE(driving.active_self());

  car.start_engine();
  bar->set_value(1.f);
  input.set_axis("Vertical", 1.f);
  seconds(2.f);
  frame();
  EXPECT_EQ(gear_label->text(), "R");
  EXPECT_EQ(speed->text(), std::to_string(int(std::lround(car.speed_kmh()))));
  EXPECT_NE(speed->text(), "0");
  bar->set_value(0.f);
  frame();
  EXPECT_EQ(gear_label->text(), "P");
}

TEST_F(DashboardTest, WheelFitReplacesTheRimOfAllFourWheels) {
  Vantor_CarControllerV3& car = make_car();
  std::vector<std::string> built;
  auto rim = [&](const char* name) {
    return RimModel{name, [&built, name](Object& o, bool right) {
                      built.push_back(std::string(name) + (right ? " right" : " left"));
                      o.add<Text>(name);  // something to look at
                    }};
  };
  car.rim_models = {rim("Steel"), rim("Alloy"), rim("Spoke")};
  // A rim the scene gave the wheel is replaced too.
  engine.create("Rim", car.wheel_models[kRearRight]);

  ASSERT_TRUE(car.fit_rim(1));
  EXPECT_EQ(built, (std::vector<std::string>{"Alloy left", "Alloy right", "Alloy left", "Alloy right"}));
  frame();
  for (Object* wheel : car.wheel_models) {
    ASSERT_EQ(wheel->children().size(), 1u);
    EXPECT_EQ(wheel->children()[0]->name(), "Rim");
    EXPECT_EQ(wheel->children()[0]->get<Text>()->text(), "Alloy");
  }

  built.clear();
  EXPECT_TRUE(car.fit_rim(1));  // the customiser asks every frame: nothing to do
  EXPECT_TRUE(built.empty());

  EXPECT_FALSE(car.fit_rim(3));   // outside the list
  EXPECT_FALSE(car.fit_rim(-1));
  EXPECT_EQ(car.fitted_rim(), 1);
  frame();
  EXPECT_EQ(car.wheel_models[0]->children()[0]->get<Text>()->text(), "Alloy");

  ASSERT_TRUE(car.fit_rim(2));
  EXPECT_FALSE(car.wheel_models[0]->children()[0]->active_self());  // the old one is out of sight at once
  frame();
  for (Object* wheel : car.wheel_models) {
    ASSERT_EQ(wheel->children().size(), 1u);
    EXPECT_EQ(wheel->children()[0]->get<Text>()->text(), "Spoke");
  }
}

}  // namespace
}  // namespace bl::test

// The steering choice on the real main scene: the pause panel's switch swaps the arrow pads for the
// wheel and keeps the choice; a drag round the wheel steers the car as far as it turns, clockwise
// to the right, and letting go brings the wheel and the steering back to the centre.
#include "level/steering_wheel.h"
#include "level_fixture.h"
#include "platform/input/input.h"

namespace bl::test {
namespace {

const std::string kDriving = "Canvas/Hud/VantorCanvas/Driving";

TEST(Steering, ThePauseSwitchSwapsTheArrowsForTheWheelAndKeepsTheChoice) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  EXPECT_TRUE(game.active(kDriving + "/Left"));
  EXPECT_FALSE(game.active(kDriving + "/SteeringWheel"));
  ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/PauseBtn\nframes 1\npress " + kPausePanel +
                        "/SteeringBtn\nframes 1\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("SteeringMode"), 1);
  EXPECT_EQ(game.text(kPausePanel + "/SteeringBtn/Label"), "Steer: wheel");
  ASSERT_EQ(game.script("press " + kPausePanel + "/ResumeBtn\nframes 1\n"), "");
  EXPECT_FALSE(game.active(kDriving + "/Left"));
  EXPECT_FALSE(game.active(kDriving + "/Right"));
  EXPECT_TRUE(game.active(kDriving + "/SteeringWheel"));

  game.reload();
  ASSERT_EQ(launch_and_start(game, 0), "");
  EXPECT_TRUE(game.active(kDriving + "/SteeringWheel")) << "kept in saved progress";
}

TEST(Steering, ADragRoundTheWheelSteersAndLettingGoCentresIt) {
  Game game;
  game.prefs().set_int("SteeringMode", 1);
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  Object* wheel_object = game.engine().find_path(kDriving + "/SteeringWheel");
  ASSERT_NE(wheel_object, nullptr);
  SteeringWheel& wheel = *wheel_object->get<SteeringWheel>();
  const glm::vec2 centre{wheel_object->position().x, wheel_object->position().y};
  Input& in = game.runtime().input();

  // A finger at the top of the wheel, swept a quarter turn clockwise to its right side.
  in.set_pointer(centre + glm::vec2(0.f, 60.f), true);
  game.frames(1);
  ASSERT_TRUE(wheel.grabbed());
  for (int k = 1; k <= 9; ++k) {
    const float a = glm::radians(90.f - 10.f * float(k));
    in.set_pointer(centre + 60.f * glm::vec2(std::cos(a), std::sin(a)), true);
    game.frames(1);
  }
  EXPECT_NEAR(wheel.angle(), 90.f, 0.5f);
  EXPECT_NEAR(in.axis("Horizontal"), 90.f / wheel.max_angle, 0.01f);
  game.frames(20);
  EXPECT_GT(car_of(game).steer_input(), 0.3f) << "clockwise steers right";

  in.set_pointer(centre + glm::vec2(60.f, 0.f), false);
  game.seconds(0.5f);
  EXPECT_EQ(wheel.angle(), 0.f);
  EXPECT_EQ(in.axis("Horizontal"), 0.f);

  // A finger that lands off the wheel turns nothing.
  in.set_pointer(centre + glm::vec2(400.f, 0.f), true);
  game.frames(1);
  EXPECT_FALSE(wheel.grabbed());
  in.set_pointer(centre + glm::vec2(400.f, 0.f), false);
}

}  // namespace
}  // namespace bl::test

// Which dashboard pads look held, for each way a player can hold them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/vehicle/dashboard_hold.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

// Each case applies one way of holding to a fresh Input and the shared pads, then spells the
// answers of control_looks_held as a six-character string, so a failure shows at once which pads
// differ.
TEST(DashboardHold, EachPadLooksHeldForEveryInputThatDoesItsJob) {
  log_set_quiet(true);
  HeadlessServices services("/tmp", 1280, 720);
  Engine engine(services);
  // This order fixes the pad indices, and kLetters, the held strings and the p[0] and p[2] of the
  // finger case all follow it; change them together.
  constexpr ControlKind kKinds[] = {ControlKind::Gas,      ControlKind::Brake,     ControlKind::Left,
                                    ControlKind::Right,    ControlKind::Handbrake, ControlKind::StartEngine};
  Vantor_UIDashboardButton* pads[6] = {};
  for (int k = 0; k < 6; ++k) {
    pads[k] = &engine.create("Pad" + std::to_string(k)).add<Vantor_UIDashboardButton>();
    pads[k]->_buttonType = kKinds[k];
    // Turns off the pads' own pointer handling, leaving the press() calls in a case as the one way
    // to press a pad directly.
    pads[k]->pointer_control = false;
  }
  engine.step_frame(1.f / 60.f);

  using A = Input::PadAxis;
  using B = Input::PadButton;
  // Which pads look held, one letter each in the order gas, brake, left, right, hand, engine.
  const struct {
    const char* what;
    // Takes the pads as well as the input because a finger is held on the pad itself, while keys,
    // gamepad and script axes go through Input.
    std::function<void(Input&, Vantor_UIDashboardButton**)> hold;
    const char* held;
  } cases[] = {
      {"nothing", [](Input&, auto) {}, "......"},
      {"W", [](Input& in, auto) { in.set_key(Key::W, true); }, "G....."},
      {"Down", [](Input& in, auto) { in.set_key(Key::Down, true); }, ".B...."},
      {"W and S cancel", [](Input& in, auto) { in.set_key(Key::W, true); in.set_key(Key::S, true); }, "......"},
      {"A", [](Input& in, auto) { in.set_key(Key::A, true); }, "..L..."},
      {"Right", [](Input& in, auto) { in.set_key(Key::Right, true); }, "...R.."},
      {"Space", [](Input& in, auto) { in.set_key(Key::Space, true); }, "....H."},
      {"E", [](Input& in, auto) { in.set_key(Key::StartEngine, true); }, ".....E"},
      {"right trigger", [](Input& in, auto) { in.set_pad_axis(A::RightTrigger, 0.8f); }, "G....."},
      {"left trigger", [](Input& in, auto) { in.set_pad_axis(A::LeftTrigger, 0.8f); }, ".B...."},
      {"stick left", [](Input& in, auto) { in.set_pad_axis(A::LeftX, -0.7f); }, "..L..."},
      {"stick in its dead zone", [](Input& in, auto) { in.set_pad_axis(A::LeftX, 0.1f); }, "......"},
      {"d-pad right", [](Input& in, auto) { in.set_pad_button(B::DpadRight, true); }, "...R.."},
      {"pad A", [](Input& in, auto) { in.set_pad_button(B::South, true); }, "....H."},
      {"pad Y", [](Input& in, auto) { in.set_pad_button(B::North, true); }, ".....E"},
      {"script axes", [](Input& in, auto) { in.set_axis("Vertical", -1.f); in.set_axis("Horizontal", 1.f); }, ".B.R.."},
      {"a finger on gas and one on left", [](Input&, Vantor_UIDashboardButton** p) { p[0]->press(); p[2]->press(); },
       "G.L..."},
  };
  const char kLetters[] = "GBLRHE";
  for (const auto& c : cases) {
    // A new Input drops the keys and axes of the case before. The pads outlive the case, so they
    // are released by hand below.
    Input in;
    in.set_pad_connected(true);
    for (Vantor_UIDashboardButton* p : pads) p->release();
    c.hold(in, pads);
    std::string seen;
    // A held pad adds its letter and the others a dot: with Down held, only index 1 answers,
    // giving ".B....".
    for (int k = 0; k < 6; ++k) seen += control_looks_held(*pads[k], in) ? kLetters[k] : '.';
    EXPECT_EQ(seen, c.held) << c.what;
  }
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl::test

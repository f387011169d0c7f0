// Focus navigation on a small fixture: where each move goes, which buttons can hold the focus,
// where it starts, and the gamepad's d-pad and stick as moves.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_nav.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/tap_blocker.h"
#include "platform/ui/ui_focus.h"

namespace bl::test {
namespace {

class Clicks : public Component {
  BL_COMPONENT(Clicks)
 public:
  int presses = 0;
  void Press() { ++presses; }
};

// A 1280 x 720 screen, so canvas units are pixels (the canvas centre at 640, 360).
class Focus : public ::testing::Test {
 protected:
  Focus() : services("/tmp", 1280, 720), engine(services) {
    log_set_quiet(true);
    Operations::global().add<Clicks>("Press", &Clicks::Press);
    canvas = &engine.create("Canvas");
    canvas->add<Canvas>();
    clicks = &engine.create("Clicks").add<Clicks>();
    engine.step_frame(1.f / 60.f);
  }
  ~Focus() override { log_set_quiet(false); }

  Object& rect(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size) {
    Object& o = engine.create(name, parent);
    o.set_local_position({pos.x, pos.y, 0.f});
    o.add<RectLayout>().size = size;
    return o;
  }
  Button& button(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size = {160.f, 80.f}) {
    Object& o = rect(name, parent, pos, size);
    o.add<Image>();
    Button& b = o.add<Button>();
    b.on_click.push_back(bind(*clicks, "Press"));
    return b;
  }
  std::string focused() {
    const Object* o = focus.focused(engine);
    return o ? o->name() : "";
  }

  HeadlessServices services;
  Engine engine;
  Object* canvas = nullptr;
  Clicks* clicks = nullptr;
  UiFocus focus;
};

// Screen rectangles of a small menu (pixels, y up):
//      0 Top (wide)
//   1 A   2 B   3 C
//   4 D         5 E (low, off B's column)
ScreenRect box(float x, float y, float w, float h) { return {{x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}}; }
const ScreenRect kMenu[] = {box(640, 600, 600, 80), box(400, 400, 160, 80), box(640, 400, 160, 80),
                            box(880, 400, 160, 80), box(400, 200, 160, 80), box(900, 150, 160, 80)};

TEST(FocusGeometry, EachMoveReachesTheNearestButtonThatWay) {
  const struct {
    int from;
    NavMove move;
    int to;
  } cases[] = {
      {1, NavMove::Right, 2}, {2, NavMove::Right, 3}, {3, NavMove::Right, -1},  // nothing further: stays
      {3, NavMove::Left, 2},  {1, NavMove::Left, -1},
      {2, NavMove::Up, 0},    {1, NavMove::Up, 0},    {0, NavMove::Up, -1},
      {0, NavMove::Down, 2},  // the one straight below the wide bar's middle
      {1, NavMove::Down, 4},  {3, NavMove::Down, 5},
      {2, NavMove::Down, 4},  // nothing in line below B: the nearest off its column
      {4, NavMove::Right, 5}, // E is lower but still to the right
      {5, NavMove::Up, 3},    {4, NavMove::Up, 1},
      {5, NavMove::Next, 0},  {0, NavMove::Previous, 5}, {2, NavMove::Next, 3},  // Tab wraps
      {7, NavMove::Right, -1}, {-1, NavMove::Left, -1}, {2, NavMove::None, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nearest_in_direction(kMenu, c.from, c.move), c.to) << "from " << c.from << " move " << int(c.move);
}

TEST(FocusGeometry, InLineBeatsNearerButOffLine) {
  // Right of the focus: one far but level with it, one near but well below.
  const ScreenRect rects[] = {box(100, 400, 100, 60), box(900, 410, 100, 60), box(300, 200, 100, 60)};
  EXPECT_EQ(nearest_in_direction(rects, 0, NavMove::Right), 1);
  const ScreenRect single[] = {box(100, 400, 100, 60)};
  EXPECT_EQ(nearest_in_direction(single, 0, NavMove::Next), -1) << "one button: Tab has nowhere to go";
}

TEST_F(Focus, OnlyButtonsATapWouldPressHoldTheFocus) {
  button("Shown", canvas, {-300.f, 0.f});
  button("Hidden", canvas, {-100.f, 0.f}).object().set_active(false);
  button("Off", canvas, {100.f, 0.f}).interactable = false;
  Button& locked = button("Locked", canvas, {300.f, 0.f});
  Object& lock = rect("Lock", &locked.object(), {0.f, 0.f}, {60.f, 60.f});
  lock.add<Image>();
  lock.add<TapBlocker>();
  button("Beyond", canvas, {900.f, 0.f});  // its centre is off the screen
  button("Covered", canvas, {-300.f, 200.f});
  rect("Sheet", canvas, {-300.f, 200.f}, {300.f, 200.f}).add<Image>();  // drawn over it
  button("Disabled", canvas, {0.f, -200.f}).set_enabled(false);

  std::vector<FocusCandidate> found;
  focusable_controls(engine, 1280, 720, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(engine.resolve(found[0].id)->name(), "Shown");
  focus.update(engine, NavMove::Right, false);
  EXPECT_EQ(focused(), "Shown") << "nothing else can take it";

  lock.set_active(false);
  focusable_controls(engine, 1280, 720, found, &locked.object());
  EXPECT_EQ(found.size(), 1u) << "a left-out subtree keeps its buttons";
  focus.update(engine, NavMove::Right, false);
  EXPECT_EQ(focused(), "Locked") << "unlocked, the move reaches it";
}

TEST_F(Focus, StartsOnTheMarkedOrLargestAndFollowsPanelsThatOpen) {
  Object& menu = rect("Menu", canvas, {0.f, 0.f}, {1280.f, 720.f});
  button("Small", &menu, {0.f, 200.f}, {100.f, 60.f});
  button("Large", &menu, {0.f, 0.f}, {400.f, 120.f});
  focus.update(engine, NavMove::None, false);
  EXPECT_EQ(focused(), "Large") << "nothing marked: the largest";

  Button& play = button("Play", &menu, {0.f, -200.f});
  play.first_focus = true;
  focus.clear();
  focus.update(engine, NavMove::None, false);
  EXPECT_EQ(focused(), "Play") << "the marked one, however small";

  // The focused button hides: the focus goes to one that has just become focusable.
  Object& page = rect("Page", canvas, {0.f, 0.f}, {1280.f, 720.f});
  page.set_active(false);
  button("First", &page, {-300.f, 0.f});
  button("Wide", &page, {300.f, 0.f}, {300.f, 100.f});
  menu.set_active(false);
  page.set_active(true);
  focus.update(engine, NavMove::None, false);
  EXPECT_EQ(focused(), "Wide");

  // A notice opens beside the focused button: its marked button takes the focus.
  Object& notice = rect("Notice", canvas, {0.f, 250.f}, {400.f, 150.f});
  notice.add<Image>();
  Button& ok = button("Ok", &notice, {0.f, 0.f});
  ok.first_focus = true;
  notice.set_active(false);
  focus.update(engine, NavMove::Left, false);
  EXPECT_EQ(focused(), "First");
  notice.set_active(true);
  focus.update(engine, NavMove::None, false);
  EXPECT_EQ(focused(), "Ok");
  // A marked button appearing in a panel the player is already in leaves the focus alone.
  focus.update(engine, NavMove::Down, false);
  Button& swap = button("Swap", &page, {0.f, -250.f});
  swap.first_focus = true;
  focus.update(engine, NavMove::None, false);
  EXPECT_NE(focused(), "Swap");
}

TEST_F(Focus, ActivatePressesTheFocusedButtonOnce) {
  button("Left", canvas, {-200.f, 0.f});
  Button& right = button("Right", canvas, {200.f, 0.f});
  int right_presses = 0;
  Button::PressHook old = Button::press_hook;
  Button::press_hook = [&](Button& b) { right_presses += &b == &right; };
  focus.update(engine, NavMove::None, false);
  EXPECT_TRUE(focus.update(engine, NavMove::Right, true)) << "the move first, then the press";
  EXPECT_EQ(right_presses, 1);
  EXPECT_EQ(clicks->presses, 1);
  EXPECT_FALSE(focus.update(engine, NavMove::None, false));
  right.interactable = false;
  EXPECT_FALSE(focus.update(engine, NavMove::None, true))
      << "the focus had to leave it: no press until the player sees where the focus went";
  EXPECT_EQ(focused(), "Left");
  EXPECT_TRUE(focus.update(engine, NavMove::None, true));
  EXPECT_EQ(clicks->presses, 2);
  Button::press_hook = old;
}

TEST_F(Focus, LeftAndRightMoveAFocusedSliderUpAndDownMoveOn) {
  button("Mute", canvas, {0.f, 150.f});
  Object& track = rect("Volume", canvas, {0.f, 0.f}, {300.f, 40.f});
  track.add<Image>();
  Slider& volume = track.add<Slider>();
  volume.max_value = 100.f;
  volume.whole_numbers = true;
  volume.set_value(50.f);
  Object& under = rect("Hidden", canvas, {0.f, -200.f}, {300.f, 40.f});
  under.add<Slider>();
  rect("Sheet", canvas, {0.f, -200.f}, {400.f, 100.f}).add<Image>();  // covers the second slider

  focus.update(engine, NavMove::None, false);
  EXPECT_EQ(focused(), "Mute") << "a button takes the focus before a slider";
  const struct {
    NavMove move;
    bool activate;
    const char* focus;
    float value;
  } steps[] = {
      {NavMove::Down, false, "Volume", 50.f},
      {NavMove::Right, false, "Volume", 60.f},
      {NavMove::Left, false, "Volume", 50.f},
      {NavMove::Left, false, "Volume", 40.f},
      {NavMove::None, true, "Volume", 40.f},  // A on a slider does nothing
      {NavMove::Down, false, "Volume", 40.f},  // the covered slider below cannot take it
      {NavMove::Up, false, "Mute", 40.f},
  };
  for (const auto& s : steps) {
    focus.update(engine, s.move, s.activate);
    EXPECT_EQ(focused(), s.focus) << int(s.move);
    EXPECT_EQ(volume.value(), s.value) << int(s.move);
  }
  EXPECT_EQ(clicks->presses, 0);
  volume.set_value(95.f);
  focus.update(engine, NavMove::Down, false);
  focus.update(engine, NavMove::Right, false);
  EXPECT_EQ(volume.value(), 100.f) << "kept in its range";
}

TEST(PadNavigation, ThePadMovesOnAPushAndRepeatsWhileHeld) {
  using B = Input::PadButton;
  using A = Input::PadAxis;
  Input in;
  in.set_pad_connected(true);
  PadNav nav;
  struct Frame {
    float dt;
    bool dpad_right;
    float stick_x, stick_y;
    NavMove expected;
  };
  const Frame frames[] = {
      {0.016f, false, 0.f, 0.f, NavMove::None},
      {0.016f, true, 0.f, 0.f, NavMove::Right},   // the push
      {0.2f, true, 0.f, 0.f, NavMove::None},      // held, before the repeat delay
      {0.3f, true, 0.f, 0.f, NavMove::Right},     // first repeat
      {0.05f, true, 0.f, 0.f, NavMove::None},
      {0.1f, true, 0.f, 0.f, NavMove::Right},     // then every 0.15 s
      {0.016f, false, 0.f, 0.f, NavMove::None},   // let go
      {0.016f, false, 0.f, 0.4f, NavMove::None},  // a stick short of half way is no push
      {0.016f, false, 0.1f, 0.8f, NavMove::Up},   // its stronger axis decides
      {0.016f, false, 0.f, 0.5f, NavMove::None},  // easing back but still out: held, no new move
      {0.016f, false, 0.f, 0.8f, NavMove::None},
      {0.016f, false, 0.f, 0.f, NavMove::None},
      {0.016f, false, -0.9f, 0.2f, NavMove::Left},
      {5.f, false, -0.9f, 0.2f, NavMove::Left},   // a long stall repeats once
      {0.016f, false, -0.9f, 0.2f, NavMove::None},
  };
  int k = 0;
  for (const Frame& f : frames) {
    in.set_pad_button(B::DpadRight, f.dpad_right);
    in.set_pad_axis(A::LeftX, f.stick_x);
    in.set_pad_axis(A::LeftY, f.stick_y);
    EXPECT_EQ(int(nav.step(in, f.dt).move), int(f.expected)) << "frame " << k;
    in.end_frame();
    ++k;
  }
  in.set_pad_button(B::South, true);
  EXPECT_TRUE(nav.step(in, 0.016f).activate);
  in.end_frame();
  EXPECT_FALSE(nav.step(in, 0.016f).activate) << "A presses once, on the way down";

  // Steering held while the pad drove is no move when the menus take it back.
  in.set_pad_axis(A::LeftX, 1.f);
  nav.hold_quietly(in);
  EXPECT_EQ(int(nav.step(in, 1.f).move), int(NavMove::None));
  EXPECT_EQ(int(nav.step(in, 1.f).move), int(NavMove::None));
  in.set_pad_axis(A::LeftX, 0.f);
  nav.step(in, 0.016f);
  in.set_pad_axis(A::LeftX, 1.f);
  EXPECT_EQ(int(nav.step(in, 0.016f).move), int(NavMove::Right)) << "a new push is";
}

}  // namespace
}  // namespace bl::test

/*
 * Checks UI controls on an engine with headless services, where the chosen screen size lets every
 * expected position be worked out in pixels. Controls must clamp and snap their values, canvases
 * must scale and centre themselves, and taps must resolve to the top-most catcher. Tests that
 * measure scaled positions step a frame after adding a canvas, then compare screen_rect or
 * resolve_tap with the arithmetic. Text wrapping is tested apart from the engine, with a measure
 * of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/text_wrap.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/tap_blocker.h"

namespace bl::test {
namespace {

// Sits at the far end of a button's click list, so a test can tell a press the button accepted
// from one that also ran its target.
class Counter : public Component {
  BL_COMPONENT(Counter)
 public:
  int presses = 0;
  void Press() { ++presses; }
};

class Ui : public ::testing::Test {
 protected:
  Ui() : services("/tmp", 1920, 1080), engine(services) {
    log_set_quiet(true);
    // button() binds by this same string, so the two must match. The registry is global, and each
    // test using the fixture registers the pair again.
    Operations::global().add<Counter>("Press", &Counter::Press);
    canvas = &engine.create("Canvas");
    canvas->add<Canvas>();
  }
  ~Ui() override { log_set_quiet(false); }

  // Position is in the parent's units, from its centre. With a layout but no image the object has
  // a size yet catches no tap.
  Object& rect(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size) {
    Object& o = engine.create(name, parent);
    o.set_local_position({pos.x, pos.y, 0.f});
    o.add<RectLayout>().size = size;
    return o;
  }
  Button& button(const char* name, Object* parent, glm::vec2 pos, glm::vec2 size, Counter& target) {
    Object& o = rect(name, parent, pos, size);
    Button& b = o.add<Button>();
    b.on_click.push_back(bind(target, "Press"));
    return b;
  }

  // The engine is constructed from the services, so they must be declared first: members are built
  // in this order and destroyed in reverse.
  HeadlessServices services;
  Engine engine;
  Object* canvas = nullptr;
};

TEST_F(Ui, ValuesStayInRange) {
  Object& o = engine.create("W");
  Image& image = o.add<Image>();
  const struct {
    // NaN compares false with everything, so a plain pair of range comparisons could let it
    // through; it has to come out as an empty fill.
    float in, fill;
  } fills[] = {{0.5f, 0.5f}, {1.7f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (const auto& c : fills) {
    image.set_fill_amount(c.in);
    EXPECT_EQ(image.fill_amount(), c.fill) << c.in;
  }

  ScrollBar& lever = o.add<ScrollBar>();
  // Three steps leave the stops 0, 0.5 and 1. An input of 0.3 is 0.6 of a step and rounds up to
  // 0.5, while 0.2 is 0.4 of a step and falls back to 0.
  lever.number_of_steps = 3;
  std::vector<float> heard;
  lever.on_value_changed.push_back([&](float v) { heard.push_back(v); });
  const struct {
    float in, out;
  } steps[] = {{0.3f, 0.5f}, {0.2f, 0.f}, {0.8f, 1.f}, {0.9f, 1.f}, {7.f, 1.f}};
  for (const auto& c : steps) {
    lever.set_value(c.in);
    EXPECT_EQ(lever.value(), c.out) << c.in;
  }
  // Five sets give three notices: 0.9 and 7 both end at 1, where 0.8 had already put the lever.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.f, 1.f})) << "told only when the value changed";

  Slider& slider = o.add<Slider>();
  slider.min_value = 0.f;
  slider.max_value = 10.f;
  slider.whole_numbers = true;
  slider.set_value(3.6f);
  EXPECT_EQ(slider.value(), 4.f);
  slider.set_value(-3.f);
  EXPECT_EQ(slider.value(), 0.f);
}

TEST_F(Ui, CanvasMapsItsReferenceWidthOntoTheScreen) {
  engine.step_frame(1.f / 60.f);
  Object& right_edge = rect("Edge", canvas, {640.f, 0.f}, {10.f, 10.f});
  // The centre is at 960 and the scale is 1920 / 1280 = 1.5, so 640 units to the right is 960 +
  // 960 = 1920, the screen's right edge.
  EXPECT_NEAR(right_edge.position().x, 1920.f, 1e-3f);
  EXPECT_NEAR(right_edge.position().y, 540.f, 1e-3f);
  const auto r = screen_rect(right_edge);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->max.x - r->min.x, 15.f, 1e-3f) << "1.5 pixels a canvas unit";
}

// The whole reference canvas fits every screen shape, centred; what lies outside it takes no tap.
TEST(CanvasFit, TheReferenceCanvasFitsEveryScreenAndOnlyItTakesTaps) {
  log_set_quiet(true);
  // The scale is the smaller of w / 1280 and h / 720: 1600 x 500 gives 1.25 and 0.694, so the
  // height decides. A screen without size falls back to 1.
  const struct {
    int w, h;
    float scale;
  } screens[] = {
      {1280, 720, 1.f},     {1920, 1080, 1.5f},   {960, 720, 0.75f},  // 16:9 and 4:3 by the width
      {360, 780, 0.28125f}, {2560, 720, 1.f},     {1600, 500, 500.f / 720.f},  // tall; wide by the height
      {0, 0, 1.f},
  };
  for (const auto& c : screens) {
    HeadlessServices services("/tmp", c.w, c.h);
    Engine engine(services);
    Object& canvas_object = engine.create("Canvas");
    canvas_object.add<RectLayout>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    Canvas& canvas = canvas_object.add<Canvas>();
    engine.step_frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(canvas.scale(), c.scale) << c.w << "x" << c.h;
    // A screen without size has no area to fit into, so only its fallback scale is checked.
    if (c.w == 0) continue;
    const ScreenRect area = *screen_rect(canvas_object);
    EXPECT_GE(area.min.x, -0.01f) << c.w << "x" << c.h;
    EXPECT_GE(area.min.y, -0.01f);
    EXPECT_LE(area.max.x, float(c.w) + 0.01f);
    EXPECT_LE(area.max.y, float(c.h) + 0.01f);
    EXPECT_NEAR(area.centre().x, float(c.w) * 0.5f, 0.01f);
    EXPECT_NEAR(area.centre().y, float(c.h) * 0.5f, 0.01f);

    // A button past the reference canvas's right edge, as the level strip's next page is: on a
    // wide screen it lies inside the window but outside the canvas, and takes no tap there.
    Object& beyond = engine.create("Beyond", &canvas_object);
    // Spans 800 to 1000 units from the centre, past the canvas edge at 640. At 2560 x 720 its
    // centre is pixel 2180, still within the window, so only the canvas bounds can refuse the tap.
    beyond.set_local_position({900.f, 0.f, 0.f});
    beyond.add<RectLayout>().size = {200.f, 200.f};
    Button& b = beyond.add<Button>();
    Object& inside = engine.create("Inside", &canvas_object);
    inside.set_local_position({500.f, 0.f, 0.f});
    inside.add<RectLayout>().size = {200.f, 200.f};
    Button& in = inside.add<Button>();
    EXPECT_EQ(resolve_tap(engine, screen_rect(beyond)->centre()).button, nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(resolve_tap(engine, screen_rect(inside)->centre()).button, &in);
    (void)b;
  }
  log_set_quiet(false);
}

// On a screen taller than 16:9, anchored objects move into the room above and below the
// reference canvas; elsewhere nothing moves. A child anchored the other way stays where built.
TEST(EdgeAnchors, TopAndBottomObjectsKeepToATallScreensEdges) {
  log_set_quiet(true);
  const struct {
    int w, h;
    float room;  // canvas units above the reference canvas
  } screens[] = {{1280, 720, 0.f}, {1600, 500, 0.f}, {960, 720, 120.f}, {720, 1560, 1026.6667f}};
  // Room is half the height left over, in canvas units: 960 x 720 has scale 0.75 and shows 960
  // units, so (960 - 720) / 2 = 120. Screens fitted by their height have none left.
  for (const auto& c : screens) {
    HeadlessServices services("/tmp", c.w, c.h);
    Engine engine(services);
    Object& canvas = engine.create("Canvas");
    canvas.add<RectLayout>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    canvas.add<Canvas>();
    const auto node = [&](const char* name, Object* parent, glm::vec2 pos, float edge) -> Object& {
      Object& o = engine.create(name, parent);
      o.set_local_position({pos.x, pos.y, 0.f});
      o.add<RectLayout>().size = {100.f, 60.f};
      // An edge of 0 adds no anchor at all, which makes Plain the control that must not move.
      if (edge != 0.f) o.add<EdgeAnchor>().edge = edge;
      return o;
    };
    Object& top = node("Top", &canvas, {-500.f, 320.f}, 1.f);
    Object& bottom = node("Bottom", &canvas, {500.f, -320.f}, -1.f);
    // Its offset cancels the parent's, so it is built at the canvas centre. The parent's lift
    // carries it up by the room and its own anchor brings it down by as much.
    Object& centred = node("Centred", &top, {500.f, -320.f}, -1.f);  // hangs from the top one
    Object& plain = node("Plain", &canvas, {0.f, 0.f}, 0.f);
    engine.step_frame(1.f / 60.f);
    const float scale = Canvas::scale_for(c.w, c.h);
    EXPECT_NEAR(EdgeAnchor::room_above(c.w, c.h), c.room, 0.01f) << c.w << "x" << c.h;
    const float mid = float(c.h) * 0.5f;
    // At 960 x 720 this is 360 + (320 + 120) * 0.75 = 690. Half the object's height adds 22.5
    // pixels, which keeps its top at 712.5, under the screen's 720.
    EXPECT_NEAR(top.position().y, mid + (320.f + c.room) * scale, 0.05f) << c.w << "x" << c.h;
    EXPECT_NEAR(bottom.position().y, mid - (320.f + c.room) * scale, 0.05f);
    EXPECT_NEAR(centred.position().y, mid, 0.05f) << "the child undoes its parent's lift";
    EXPECT_NEAR(plain.position().y, mid, 0.05f);
    // Inside the screen, and the hit test finds them where they now are.
    for (const Object* o : {&top, &bottom}) {
      const ScreenRect r = *screen_rect(*o);
      EXPECT_GE(r.min.y, -0.01f) << o->name() << " at " << c.w << "x" << c.h;
      EXPECT_LE(r.max.y, float(c.h) + 0.01f) << o->name();
    }
    Button& b = bottom.add<Button>();
    EXPECT_EQ(resolve_tap(engine, screen_rect(bottom)->centre()).button, &b) << c.w << "x" << c.h;
  }
  log_set_quiet(false);
}

TEST_F(Ui, PressRunsOnlyAShowingInteractableButton) {
  Counter& target = engine.create("Target").add<Counter>();
  Button& b = button("B", canvas, {0.f, 0.f}, {100.f, 50.f}, target);
  EXPECT_TRUE(b.press());
  b.interactable = false;
  EXPECT_FALSE(b.press());
  b.interactable = true;
  // Hiding the ancestor is enough: the button's own active flag is untouched, yet it no longer
  // shows and must refuse the press.
  canvas->set_active(false);
  EXPECT_FALSE(b.press());
  canvas->set_active(true);
  target.object().set_active(false);
  EXPECT_TRUE(b.press()) << "the button took the tap";
  EXPECT_EQ(target.presses, 1) << "but a hidden target runs nothing";
}

TEST_F(Ui, TapsLandOnTheTopMostCatcher) {
  Counter& target = engine.create("Target").add<Counter>();
  Button& under = button("Under", canvas, {0.f, 0.f}, {200.f, 200.f}, target);
  Object& label = rect("Label", &under.object(), {0.f, 0.f}, {200.f, 200.f});  // no catcher: passes through
  (void)label;
  const glm::vec2 centre{960.f, 540.f};
  EXPECT_EQ(resolve_tap(engine, centre).button, &under);

  Object& icon = rect("Icon", &under.object(), {0.f, 0.f}, {50.f, 50.f});
  icon.add<Image>();  // a raycast target inside the button: the tap goes up to the button
  EXPECT_EQ(resolve_tap(engine, centre).landed_on, &icon);
  EXPECT_EQ(resolve_tap(engine, centre).button, &under);

  // Image and blocker together matter here: the icon's image alone let the tap climb to the
  // button, while the blocker ends that climb.
  Object& lock = rect("Lock", &under.object(), {0.f, 0.f}, {200.f, 200.f});
  lock.add<Image>();
  lock.add<TapBlocker>();
  EXPECT_EQ(resolve_tap(engine, centre).button, nullptr) << "the lock takes the tap";
  lock.set_active(false);
  EXPECT_EQ(resolve_tap(engine, centre).button, &under);

  // A later canvas with a higher sort order lies on top of everything in the first.
  Object& popup_canvas = engine.create("Popup");
  popup_canvas.add<Canvas>().sort_order = 10;
  // Gives the new canvas its scale and place on the screen before anything on it is hit-tested.
  engine.step_frame(1.f / 60.f);
  Button& over = button("Over", &popup_canvas, {0.f, 0.f}, {100.f, 100.f}, target);
  EXPECT_EQ(resolve_tap(engine, centre).button, &over);
  // At 1.5 pixels a unit the popup button reaches 75 pixels from the centre and the one below
  // reaches 150, so 120 falls on the lower one alone.
  EXPECT_EQ(resolve_tap(engine, {960.f + 120.f, 540.f}).button, &under) << "outside the popup";
  EXPECT_EQ(resolve_tap(engine, {10.f, 10.f}).landed_on, nullptr);
}

}  // namespace
}  // namespace bl::test

namespace bl {
namespace {

// Lines break at spaces only: a grouped number stays whole, a word too wide keeps its own line.
TEST(TextWrap, BreaksOnlyAtSpaces) {
  // Each character measures 1, so the widths below are character counts.
  const TextMeasure chars = [](std::string_view piece) { return float(piece.size()); };
  struct Case {
    const char* text;
    float width;
    const char* lines;
  };
  // In the first case "Park well" is 9 wide and adding " for" makes 13, over 12, so the line
  // breaks there. In the last, "a b" is exactly 3 and stays together: a line may fill the width
  // completely.
  for (const Case& c : {Case{"Park well for 1,000 coins", 12.f, "Park well\nfor 1,000\ncoins"},
                        Case{"1,000 coins", 3.f, "1,000\ncoins"}, Case{"fits on one line", 40.f, "fits on one line"},
                        Case{"two\nlines kept", 40.f, "two\nlines kept"}, Case{"a b c d", 3.f, "a b\nc d"}}) {
    // Starts with text in it, so a wrap that appended to its output instead of replacing it would
    // fail.
    std::string out = "left over";
    wrap_at_spaces(c.text, c.width, chars, out);
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

}  // namespace
}  // namespace bl

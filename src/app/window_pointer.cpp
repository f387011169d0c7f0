#include "app/window_pointer.h"

#include <algorithm>
#include <vector>

#include "level/steering_wheel.h"
#include "platform/ads/ad_screen.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/reference_frame.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

namespace {

// The enabled dashboard control under `at` (the last one in the list, drawn on top), or null.
// One that a panel lies over (covered_at) is out of reach, as a button under it is.
Vantor_UIDashboardButton* control_at(const Engine& engine, glm::vec2 at) {
  Vantor_UIDashboardButton* found = nullptr;
  for (Vantor_UIDashboardButton* c : Vantor_UIDashboardButton::enabled_controls()) {
    if (&c->engine() != &engine || !c->object().active_in_hierarchy()) continue;
    const auto rect = screen_rect(c->object());
    if (rect && rect->contains(at)) found = c;
  }
  return found && !covered_at(engine, found->object(), at) ? found : nullptr;
}

// The steering wheel follows the pointer itself, like the pads, so no tap lands on it either.
bool wheel_at(const Engine& engine, glm::vec2 at) {
  const SteeringWheel* wheel = engine.find_component<SteeringWheel>();
  if (!wheel || !wheel->object().active_in_hierarchy()) return false;
  const auto rect = screen_rect(wheel->object());
  return rect && rect->contains(at) && !covered_at(engine, wheel->object(), at);
}

bool is_holding_kind(ControlKind k) {
  return k == ControlKind::Gas || k == ControlKind::Brake || k == ControlKind::Left || k == ControlKind::Right ||
         k == ControlKind::Handbrake;
}

void visit_bars(const Object& o, glm::vec2 at, std::uint64_t& top) {
  if (!o.active_in_hierarchy()) return;
  const Slider* s = o.get<Slider>();
  const ScrollBar* b = o.get<ScrollBar>();
  if ((s && s->enabled()) || (b && b->enabled())) {
    const auto rect = screen_rect(o);
    if (rect && rect->contains(at)) top = o.id();
  }
  for (const Object* child : o.children()) visit_bars(*child, at, top);
}

bool advert_in_front(const Engine& engine) {
  const AdScreen* ads = engine.service<AdScreen>();
  return ads && ads->covers_game();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// An advert in front takes the primary pointer: true when it did, and the game sees nothing.
bool PointerRouter::advert_takes(Engine& engine, Input& input) {
  AdScreen* ads = engine.service<AdScreen>();
  const bool in_front = ads && ads->covers_game();
  if (!in_front && !advert_press_) return false;
  const int w = engine.app().screen_width(), h = engine.app().screen_height();
  const glm::vec2 ref = reference_frame(engine, w, h).to_reference(input.pointer_position());
  const float room = EdgeAnchor::room_above(w, h);
  if (input.pointer_went_down() && in_front) {
    advert_press_ = true;
    press_on_close_ = AdScreen::on_close_button(ref.x, ref.y, room);
  }
  if (input.pointer_went_up() || !input.pointer_held()) {
    // A tap is a press and a release on the close button, as on a game button.
    if (in_front && advert_press_ && press_on_close_ && input.pointer_went_up()) ads->tap(ref.x, ref.y, room);
    advert_press_ = false;
    press_on_close_ = false;
  }
  // A press that began on the game before the advert came up is void.
  pressed_ = 0;
  dragging_ = 0;
  press_on_view_ = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Value bars: the top-most Slider or ScrollBar under a point, and dragging one.
std::uint64_t PointerRouter::value_bar_at(const Engine& engine, glm::vec2 at) {
  std::vector<const Object*> canvases;
  for (const Object* root : engine.roots())
    if (root->active_in_hierarchy() && root->get<Canvas>()) canvases.push_back(root);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Object* a, const Object* b) {
    return a->get<Canvas>()->sort_order < b->get<Canvas>()->sort_order;
  });
  std::uint64_t top = 0;
  for (const Object* c : canvases) visit_bars(*c, at, top);
  const Object* bar = top ? engine.resolve(top) : nullptr;
  return bar && !covered_at(engine, *bar, at) ? top : 0;
}

void PointerRouter::drag_to(Engine& engine, std::uint64_t id, glm::vec2 at) {
  Object* o = engine.resolve(id);
  const auto rect = o && o->active_in_hierarchy() ? screen_rect(*o) : std::nullopt;
  if (!rect) return;
  const glm::vec2 size = rect->max - rect->min;
  if (Slider* s = o->get<Slider>()) {
    const float t = size.x > 0.f ? std::clamp((at.x - rect->min.x) / size.x, 0.f, 1.f) : 0.f;
    s->set_value(s->min_value + t * (s->max_value - s->min_value));
  } else if (ScrollBar* b = o->get<ScrollBar>()) {
    // A vertical bar's value runs from the top (0) down, as it is drawn.
    const float t = size.y > size.x ? (size.y > 0.f ? (rect->max.y - at.y) / size.y : 0.f)
                                    : (size.x > 0.f ? (at.x - rect->min.x) / size.x : 0.f);
    b->set_value(std::clamp(t, 0.f, 1.f));
  }
}

// ---------------------------------------------------------------------------------------------
// The primary pointer.
void PointerRouter::update(Engine& engine, Input& input) {
  if (advert_takes(engine, input)) return;
  const glm::vec2 at = input.pointer_position();
  if (input.pointer_went_down()) {
    const TapResult tap = resolve_tap(engine, at);
    pressed_ = tap.button ? tap.button->object().id() : 0;
    dragging_ = pressed_ ? 0 : value_bar_at(engine, at);
    press_on_view_ = !tap.landed_on && !dragging_ && !control_at(engine, at) && !wheel_at(engine, at);
  }
  if (dragging_ && (input.pointer_held() || input.pointer_went_up())) drag_to(engine, dragging_, at);
  if (input.pointer_went_up() || !input.pointer_held()) {
    if (pressed_ && input.pointer_went_up()) {
      // A tap is a press and a release on the same button.
      const TapResult tap = resolve_tap(engine, at);
      if (tap.button && tap.button->object().id() == pressed_) tap.button->press();
    }
    pressed_ = 0;
    dragging_ = 0;
  }
}

const Object* PointerRouter::pressed(const Engine& engine) const { return pressed_ ? engine.resolve(pressed_) : nullptr; }

// ---------------------------------------------------------------------------------------------
// Touch.
void PointerRouter::finger_down(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at) {
  // An advert in front: the first finger is its pointer (update() hands it the tap), no control
  // or bar is touched.
  if (advert_in_front(engine)) {
    if (primary_finger_ == -1) {
      primary_finger_ = finger;
      input.set_pointer(at, true);
    }
    return;
  }
  if (Vantor_UIDashboardButton* c = control_at(engine, at)) {
    if (c->_buttonType == ControlKind::Gear) {
      if (const std::uint64_t bar = value_bar_at(engine, at)) {
        bar_fingers_[finger] = bar;
        drag_to(engine, bar, at);
      }
      return;
    }
    c->press();
    if (is_holding_kind(c->_buttonType)) control_fingers_[finger] = c->object().id();
    return;
  }
  if (const std::uint64_t bar = value_bar_at(engine, at); bar && primary_finger_ != -1) {
    bar_fingers_[finger] = bar;
    drag_to(engine, bar, at);
    return;
  }
  if (primary_finger_ != -1) return;
  primary_finger_ = finger;
  input.set_pointer(at, true);
}

void PointerRouter::finger_move(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at) {
  if (auto it = bar_fingers_.find(finger); it != bar_fingers_.end()) drag_to(engine, it->second, at);
  if (finger == primary_finger_) input.set_pointer(at, true);
}

void PointerRouter::finger_up(Engine& engine, Input& input, std::int64_t finger, glm::vec2 at) {
  if (auto it = control_fingers_.find(finger); it != control_fingers_.end()) {
    if (Object* o = engine.resolve(it->second))
      if (auto* c = o->get<Vantor_UIDashboardButton>()) c->release();
    control_fingers_.erase(it);
  }
  bar_fingers_.erase(finger);
  if (finger == primary_finger_) {
    input.set_pointer(at, false);
    primary_finger_ = -1;
  }
}

void PointerRouter::lift_all(Engine& engine, Input& input) {
  for (const auto& [finger, id] : control_fingers_)
    if (Object* o = engine.resolve(id))
      if (auto* c = o->get<Vantor_UIDashboardButton>()) c->release();
  control_fingers_.clear();
  bar_fingers_.clear();
  if (primary_finger_ != -1) input.set_pointer(input.pointer_position(), false);
  primary_finger_ = -1;
  pressed_ = 0;
  dragging_ = 0;
  press_on_view_ = false;
}

}  // namespace bl

#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

namespace bl {

namespace {

// A move's direction on screen (y up); zero for Next / Previous / None.
glm::vec2 direction_of(NavMove move) {
  switch (move) {
    case NavMove::Up: return {0.f, 1.f};
    case NavMove::Down: return {0.f, -1.f};
    case NavMove::Left: return {-1.f, 0.f};
    case NavMove::Right: return {1.f, 0.f};
    default: return {0.f, 0.f};
  }
}

// The gap between two ranges on one axis, 0 when they overlap.
float range_gap(float a_min, float a_max, float b_min, float b_max) {
  return std::max({0.f, b_min - a_max, a_min - b_max});
}

void collect(const Object& o, const Object* left_out, std::vector<const Object*>& out) {
  if (&o == left_out || !o.active_in_hierarchy()) return;
  if (o.get<Button>() || o.get<Slider>()) out.push_back(&o);
  for (const Object* child : o.children()) collect(*child, left_out, out);
}

bool is_within(const Object* o, const Object& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// A slider reached by a tap at `at`: what the tap lands on is the slider, a part of it, or nothing.
bool slider_takes(const Engine& engine, const Object& slider, glm::vec2 at) {
  const Object* landed = tap_target(engine, at);
  return !landed || is_within(landed, slider);
}

// A tenth of the slider's range, a whole step at least when it holds whole numbers.
void nudge(Slider& s, float direction) {
  float step = (s.max_value - s.min_value) / 10.f;
  if (s.whole_numbers) step = std::max(1.f, std::round(step));
  s.set_value(s.value() + direction * step);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry.
int nearest_in_direction(std::span<const ScreenRect> rects, int from, NavMove move) {
  if (from < 0 || std::size_t(from) >= rects.size()) return -1;
  const int n = int(rects.size());
  if (move == NavMove::Next) return n > 1 ? (from + 1) % n : -1;
  if (move == NavMove::Previous) return n > 1 ? (from + n - 1) % n : -1;
  const glm::vec2 dir = direction_of(move);
  if (dir == glm::vec2(0.f)) return -1;
  const bool horizontal = dir.x != 0.f;
  const ScreenRect& f = rects[std::size_t(from)];
  const glm::vec2 fc = f.centre();

  int best = -1;
  std::tuple<bool, float, float> best_key{true, 0.f, 0.f};
  for (int k = 0; k < n; ++k) {
    if (k == from) continue;
    const ScreenRect& c = rects[std::size_t(k)];
    const glm::vec2 cc = c.centre();
    const float ahead = glm::dot(cc - fc, dir);
    if (ahead <= 0.5f) continue;  // not beyond it
    // Along the move: from the focused button's leading edge to the candidate's near edge.
    const float along = horizontal ? range_gap(f.min.x, f.max.x, c.min.x, c.max.x)
                                   : range_gap(f.min.y, f.max.y, c.min.y, c.max.y);
    const float across_gap = horizontal ? range_gap(f.min.y, f.max.y, c.min.y, c.max.y)
                                        : range_gap(f.min.x, f.max.x, c.min.x, c.max.x);
    const float offset = horizontal ? std::abs(cc.y - fc.y) : std::abs(cc.x - fc.x);
    if (across_gap > 0.f && ahead * 2.f < offset) continue;  // off line and more aside than ahead
    const std::tuple<bool, float, float> key{across_gap > 0.f, along + 2.f * across_gap, offset};
    if (best < 0 || key < best_key) {
      best = k;
      best_key = key;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The buttons that can hold the focus.
void focusable_controls(const Engine& engine, int width, int height, std::vector<FocusCandidate>& out,
                        const Object* left_out) {
  out.clear();
  // Reused, so that a steady frame allocates nothing; main thread only, as the whole engine is.
  static std::vector<Object*> canvases;
  static std::vector<const Object*> controls;
  controls.clear();
  canvases_in_drawing_order(engine, canvases);
  for (const Object* canvas : canvases) collect(*canvas, left_out, controls);
  const ScreenRect screen{{0.f, 0.f}, {float(width), float(height)}};
  for (const Object* o : controls) {
    const auto rect = screen_rect(*o);
    if (!rect || !screen.contains(rect->centre())) continue;
    if (const Button* b = o->get<Button>()) {
      if (!b->active_and_enabled() || !b->interactable) continue;
      if (resolve_tap(engine, rect->centre()).button != b) continue;  // covered, or under a lock
      out.push_back({o->id(), *rect, b->first_focus, false});
    } else if (const Slider* s = o->get<Slider>(); s && s->active_and_enabled() && slider_takes(engine, *o, rect->centre())) {
      out.push_back({o->id(), *rect, false, true});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The focus.
int UiFocus::index_of(std::uint64_t id) const {
  for (std::size_t k = 0; k < now_.size(); ++k)
    if (now_[k].id == id) return int(k);
  return -1;
}

bool UiFocus::was_focusable(std::uint64_t id) const {
  return std::any_of(before_.begin(), before_.end(), [id](const FocusCandidate& c) { return c.id == id; });
}

int UiFocus::choose_start() const {
  const auto area = [](const ScreenRect& r) { return (r.max.x - r.min.x) * (r.max.y - r.min.y); };
  int best = -1;
  // Key: new before old, a button before a slider, marked before unmarked, larger before smaller;
  // drawing order breaks ties.
  std::tuple<bool, bool, bool, float> best_key{};
  for (std::size_t k = 0; k < now_.size(); ++k) {
    const FocusCandidate& c = now_[k];
    const std::tuple<bool, bool, bool, float> key{!was_focusable(c.id), !c.slider, c.first, area(c.rect)};
    if (best < 0 || key > best_key) {
      best = int(k);
      best_key = key;
    }
  }
  return best;
}

// A marked button that has just become focusable in a panel none of whose buttons was focusable
// before: the index of the first such, or -1.
int UiFocus::panel_that_opened(const Engine& engine) const {
  if (before_.empty()) return -1;
  for (std::size_t k = 0; k < now_.size(); ++k) {
    const FocusCandidate& c = now_[k];
    if (!c.first || was_focusable(c.id)) continue;
    const Object* button = engine.resolve(c.id);
    const Object* panel = button ? button->parent() : nullptr;
    while (panel && panel->get<Button>()) panel = panel->parent();
    if (!panel) continue;
    bool old = false;
    for (const FocusCandidate& b : before_) {
      for (const Object* o = engine.resolve(b.id); o && !old; o = o->parent()) old = o == panel;
      if (old) break;
    }
    if (!old) return int(k);
  }
  return -1;
}

bool UiFocus::update(Engine& engine, NavMove move, bool activate, const Object* left_out) {
  std::swap(before_, now_);
  focusable_controls(engine, engine.app().screen_width(), engine.app().screen_height(), now_, left_out);
  int at = focused_ ? index_of(focused_) : -1;
  const int opened = at >= 0 ? panel_that_opened(engine) : -1;
  // The focus moved by itself: a press waits until the player has seen where it went.
  const bool moved_itself = at < 0 || opened >= 0;
  if (at < 0) at = choose_start();
  if (opened >= 0) at = opened;
  focused_ = at >= 0 ? now_[std::size_t(at)].id : 0;
  if (at < 0) return false;

  if (now_[std::size_t(at)].slider && (move == NavMove::Left || move == NavMove::Right)) {
    Object* o = engine.resolve(focused_);
    Slider* s = o ? o->get<Slider>() : nullptr;
    if (!s || moved_itself) return false;
    nudge(*s, move == NavMove::Right ? 1.f : -1.f);
    return true;
  }
  if (move != NavMove::None) {
    rects_.clear();
    for (const FocusCandidate& c : now_) rects_.push_back(c.rect);
    const int to = nearest_in_direction(rects_, at, move);
    if (to >= 0) {
      at = to;
      focused_ = now_[std::size_t(at)].id;
    }
  }
  if (!activate || moved_itself || now_[std::size_t(at)].slider) return false;
  // The same path as a tap at its centre.
  const TapResult tap = resolve_tap(engine, now_[std::size_t(at)].rect.centre());
  return tap.button && tap.button->object().id() == focused_ && tap.button->press();
}

const Object* UiFocus::focused(const Engine& engine) const {
  const Object* o = focused_ ? engine.resolve(focused_) : nullptr;
  return o && o->active_in_hierarchy() ? o : nullptr;  // a press may have hidden it since
}

void UiFocus::clear() {
  focused_ = 0;
  now_.clear();
  before_.clear();
}

}  // namespace bl

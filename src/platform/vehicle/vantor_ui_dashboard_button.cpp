/*
 * Turns pointer presses and scripted press and release calls into car controls. Enabled controls
 * sit in a shared list that the car reads in its input step, so pedals and steering act for as
 * long as they are held. Engine start and reverse instead act once per press through tap, and the
 * gear lever acts through its scroll bar's change callback. Both of those go to the active player
 * car and do nothing without one.
 */
#include "platform/vehicle/vantor_ui_dashboard_button.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

// ---- life ----

void Vantor_UIDashboardButton::on_enable() {
  // A second entry would count twice in the car's sum: gas listed twice against one brake gives 1
  // instead of 0.
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Vantor_UIDashboardButton::on_disable() {
  std::erase(enabled_, this);
  // A control hidden in mid-press must not come back still pressed.
  pressed_ = pointer_held_ = false;
}

void Vantor_UIDashboardButton::on_destroy() {
  std::erase(enabled_, this);
  if (listener_self_) *listener_self_ = nullptr;  // the scroll bar may outlive this control
}

void Vantor_UIDashboardButton::start() {
  if (_buttonType != ControlKind::Gear) return;
  gearSlider = object().get_in_children<ScrollBar>();
  if (!gearSlider) {
    log_warn("dashboard: gear control %s has no scroll bar on it or under it", object().path().c_str());
    return;
  }
  // The callback stays in the scroll bar's list, so it holds only a weak link to this shared
  // pointer and does nothing once the control is destroyed.
  listener_self_ = std::make_shared<Vantor_UIDashboardButton*>(this);
  std::weak_ptr<Vantor_UIDashboardButton*> self = listener_self_;
  gearSlider->on_value_changed.push_back([self](float) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->ChangeGear();
  });
}

// ---- per frame: the pointer ----

void Vantor_UIDashboardButton::update() {
  if (!pointer_control || _buttonType == ControlKind::Gear) return;
  const Input& in = input_of(engine());
  if (in.pointer_went_down() && pointer_inside()) {
    pointer_held_ = true;
    if (_buttonType == ControlKind::StartEngine || _buttonType == ControlKind::Reverse) tap();
  }
  // Only letting the pointer go ends the hold; sliding off the control does not.
  if (!in.pointer_held()) pointer_held_ = false;
}

bool Vantor_UIDashboardButton::pointer_inside() const {
  // Under a canvas, world positions are screen pixels: the object's position is its pivot, and
  // its world scale carries the canvas's.
  const RectLayout* layout = object().get<RectLayout>();
  if (!layout) return false;
  const glm::mat4 m = object().world_matrix();
  const glm::vec2 scale{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))};
  const glm::vec2 size = layout->size * scale;
  // The pivot is a fraction of the size: at x 300, 100 wide with pivot 0.5, the control spans 250
  // to 350.
  const glm::vec2 min = glm::vec2(m[3]) - layout->pivot * size;
  const glm::vec2 p = input_of(engine()).pointer_position();
  const bool inside = p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  return inside && !covered_at(engine(), object(), p);  // a panel over the dashboard takes the press
}

// ---- operations ----

void Vantor_UIDashboardButton::press() {
  if (!active_and_enabled()) return;
  if (_buttonType == ControlKind::Gear) return;  // the lever moves by its scroll bar
  const bool was = pressed_;
  pressed_ = true;
  // Repeated presses without a release between them tap once.
  if (!was && (_buttonType == ControlKind::StartEngine || _buttonType == ControlKind::Reverse)) tap();
}

void Vantor_UIDashboardButton::release() { pressed_ = false; }

void Vantor_UIDashboardButton::tap() {
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car) return;
  if (_buttonType == ControlKind::StartEngine) {
    car->queue_start_engine_tap();
  } else if (_buttonType == ControlKind::Reverse) {
    // Without this flag the car's automatic gearbox could undo the chosen gear.
    car->semi_automatic_gear = true;
    car->change_gear(car->gear() == 0 ? -1 : 0);
    car->neutral = false;
  }
}

void Vantor_UIDashboardButton::ChangeGear() {
  if (!gearSlider) return;
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car) return;
  const float v = gearSlider->value();
  // Exactly 0 is park, above 0 up to 0.5 forward, and beyond that reverse: 0.3 gives 1, 0.7 gives
  // 2.
  const int position = std::isfinite(v) ? std::clamp(int(std::ceil(2.f * v)), 0, 2) : 0;
  // Movement within one position changes nothing on the car.
  if (position == gearDirection) return;
  gearDirection = position;
  log_info("gear lever: position %d", position);
  car->semi_automatic_gear = true;
  if (position == 0) {
    car->neutral = true;
  } else {
    car->change_gear(position == 1 ? 0 : -1);
    car->neutral = false;
  }
  if (gear_changed_hook) gear_changed_hook(*this, position);
}

}  // namespace bl

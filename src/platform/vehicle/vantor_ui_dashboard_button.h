// Vantor_UIDashboardButton: one control of the on-screen dashboard, feeding the active player car.
//
//   Gas, Brake, Left, Right, Handbrake   held controls: the car reads them every input step
//   StartEngine                          a tap counts as the start-engine control going down
//   Reverse                              a tap swaps forward and reverse (semi-automatic gearing)
//   Gear                                 the gear lever, a ScrollBar (see below)
//
// A control is held while the primary pointer, having gone down inside the control's rectangle
// (its RectLayout, placed by its transform under a Canvas) where nothing that catches taps lies
// over it (a modal panel, hit_test.h's covered_at), stays down, wherever it moves meanwhile; or
// while press() has
// been called without release() (scripts, and an event system that routes touches itself).
// Only the primary pointer is read, so on a touch screen one control is held at a time.
//
// The gear lever. When a Gear control starts it takes the ScrollBar on its object or among its
// children as gearSlider and listens to it (three steps: 0 park, 0.5 forward, 1 reverse).
// ChangeGear, on every value change:
//   1. no active player car: nothing;
//   2. the position p = ceil(2 x value): 0 for 0, 1 up to 0.5, 2 above;
//   3. p equal to gearDirection: nothing (moving within one position changes nothing);
//   4. gearDirection = p, p goes to the device log, the car's semi_automatic_gear is set;
//   5. p 0: neutral on. p 1: gear 0, then neutral off. p 2: gear -1, then neutral off;
//   6. gear_changed_hook(*this, p), where the game adds what parking means to it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace bl {

class ScrollBar;

enum class ControlKind { Gas = 0, Brake = 1, Left = 2, Right = 3, Handbrake = 4, StartEngine = 5, Reverse = 6, Gear = 7 };

class Vantor_UIDashboardButton final : public Component {
  BL_COMPONENT(Vantor_UIDashboardButton)
 public:
  using GearChangedHook = std::function<void(Vantor_UIDashboardButton&, int position)>;
  // Runs after the lever has taken a new position and the car has been told (step 6).
  static inline GearChangedHook gear_changed_hook;

  ControlKind _buttonType = ControlKind::Gas;
  int gearDirection = 0;
  bool pointer_control = true;  // follow the primary pointer over the control's rectangle

  void ChangeGear();
  ScrollBar* gear_slider() const { return gearSlider; }

  bool held() const { return pressed_ || pointer_held_; }
  void press();    // a tap for the one-shot kinds, the start of a hold for the others
  void release();

  // Every enabled control on an active object, of every engine.
  static const std::vector<Vantor_UIDashboardButton*>& enabled_controls() { return enabled_; }

 protected:
  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void tap();
  bool pointer_inside() const;

  ScrollBar* gearSlider = nullptr;
  std::shared_ptr<Vantor_UIDashboardButton*> listener_self_;  // emptied when the control goes
  bool pressed_ = false;
  bool pointer_held_ = false;

  static inline std::vector<Vantor_UIDashboardButton*> enabled_;
};

}  // namespace bl

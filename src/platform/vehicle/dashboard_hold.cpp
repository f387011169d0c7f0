/*
 * Tells whether a dashboard control should look pressed, by asking the control itself first and
 * then the axes, keys and pad inputs that do the same job.
 */
#include "platform/vehicle/dashboard_hold.h"

#include "platform/input/drive_axes.h"
#include "platform/input/input.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

bool control_looks_held(const Vantor_UIDashboardButton& c, const Input& in) {
  if (c.held()) return true;
  using A = Input::PadAxis;
  using B = Input::PadButton;
  // Steering is one signed sum, so opposite inputs cancel: a stick at -1 with the d-pad's right
  // held gives 0, and neither arrow looks held through them.
  const float steer = in.axis("Horizontal") + keyboard_horizontal(in) + in.pad_axis(A::LeftX) +
                      float(in.pad_held(B::DpadRight)) - float(in.pad_held(B::DpadLeft));
  switch (c._buttonType) {
    case ControlKind::Gas:
      return in.axis("Vertical") > 0.f || keyboard_vertical(in) > 0.f || in.pad_axis(A::RightTrigger) > 0.f;
    case ControlKind::Brake:
      return in.axis("Vertical") < 0.f || keyboard_vertical(in) < 0.f || in.pad_axis(A::LeftTrigger) > 0.f;
    case ControlKind::Left: return steer < 0.f;
    case ControlKind::Right: return steer > 0.f;
    case ControlKind::Handbrake: return in.key_held(Key::Space) || in.pad_held(B::South);
    case ControlKind::StartEngine: return in.key_held(Key::StartEngine) || in.pad_held(B::North);
    default: return false;
  }
}

}  // namespace bl

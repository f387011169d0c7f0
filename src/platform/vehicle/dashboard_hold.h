// Whether a dashboard control is being held, from every way a player holds it: a finger or the
// mouse on the pad (or a script's press), or the keyboard or gamepad input that does the same job
// (W or Up and the right trigger for the gas, S or Down and the left trigger for the brake, A / D,
// the arrows, the left stick and the d-pad for steering, Space and the gamepad's A for the
// handbrake, E or I and the gamepad's Y for the engine), and the named axes scripts and other
// on-screen controls write. The window draws a held pad pressed.
#pragma once

namespace bl {

class Input;
class Vantor_UIDashboardButton;

bool control_looks_held(const Vantor_UIDashboardButton& control, const Input& input);

}  // namespace bl

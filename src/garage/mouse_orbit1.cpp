/*
 * Slides an object along two local axes by drag and spins it from a slider. Each late update adds
 * the drag to two running offsets, writes the local position from them, and only then lets the
 * wheel change the distance, so a wheel step shows one frame later. The slider path is separate:
 * the connected callback finds the component again and hands it the value, which changes the
 * orientation alone.
 */
#include "garage/mouse_orbit1.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"

namespace bl {

// ---------------------------------------------------------------------------------------------
void Mouse_Orbit1::start() {
  x = 0.f;
  y = 0.4f;
  freeze_body_rotation(object());
}

// ---------------------------------------------------------------------------------------------
// late_update: after every per-frame step, like Mouse_Orbit.
void Mouse_Orbit1::late_update() {
  const Input& in = input_of(engine());
  x += in.axis("MouseX") * xSpeed * kOrbitDragStep;
  y -= in.axis("MouseY") * ySpeed * kOrbitDragStep;
  // An absolute position, so a local move made elsewhere is overwritten here. With no drag and the
  // default distance the object rests at (10, -0.4, 0).
  object().set_local_position({distance, -y, x});
  const float wheel = in.axis("Mouse ScrollWheel");
  // One whole unit per frame, however large the wheel's reading.
  if (wheel > 0.f)
    distance += 1.f;
  else if (wheel < 0.f)
    distance -= 1.f;
}

// ---------------------------------------------------------------------------------------------
// Operations.
void Mouse_Orbit1::Rotation(const Slider& slider) { Rotation(slider.value()); }

void Mouse_Orbit1::Rotation(float slider_value) {
  // A value of 0.5 in a frame of 0.02 s turns the object by -3.6 degrees.
  object().rotate_local(kForward, -(slider_value * 360.f * engine().time().delta_time));
}

void Mouse_Orbit1::SetTarget() { orbit_player_and_release_pivot(*this); }

// ---------------------------------------------------------------------------------------------
void connect_rotation_slider(Slider& slider, Mouse_Orbit1& orbit) {
  // By id, not by pointer: the slider may outlive the orbit's object.
  Engine& engine = orbit.engine();
  const std::uint64_t id = orbit.object().id();
  // The engine is held by reference and must outlive the slider. Connecting the same pair twice
  // turns the object twice per change.
  slider.on_value_changed.push_back([&engine, id](float value) {
    Object* o = engine.resolve(id);
    Mouse_Orbit1* m = o ? o->get<Mouse_Orbit1>() : nullptr;
    if (m && m->active_and_enabled()) m->Rotation(value);
  });
}

}  // namespace bl

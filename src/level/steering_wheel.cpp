#include "level/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_layout.h"

namespace bl {

namespace {

constexpr float kRimRadius = 0.4f;  // of the wheel's size: where the marker rides

// Degrees, counter-clockwise from +x, of `d`.
float bearing(glm::vec2 d) { return glm::degrees(std::atan2(d.y, d.x)); }

// The shortest way from `from` to `to`, in -180..180.
float sweep(float from, float to) {
  float d = std::fmod(to - from + 540.f, 360.f) - 180.f;
  return d < -180.f ? d + 360.f : d;
}

}  // namespace

glm::vec2 SteeringWheel::centre() const {
  const Vec3 p = object().position();
  return {p.x, p.y};
}

// Under a canvas world positions are screen pixels and the world scale carries the canvas's.
float SteeringWheel::radius() const {
  const RectLayout* rect = object().get<RectLayout>();
  if (!rect) return 0.f;
  const glm::mat4 m = object().world_matrix();
  const float scale = glm::length(glm::vec3(m[0]));
  return 0.5f * std::min(rect->size.x, rect->size.y) * scale;
}

bool SteeringWheel::grab(glm::vec2 p) {
  const glm::vec2 d = p - centre();
  if (glm::length(d) > radius() || glm::length(d) < 1.f) return false;
  if (covered_at(engine(), object(), p)) return false;  // a panel over the wheel takes the press
  grabbed_ = true;
  last_bearing_ = bearing(d);
  return true;
}

void SteeringWheel::drag(glm::vec2 p) {
  if (!grabbed_) return;
  const glm::vec2 d = p - centre();
  if (glm::length(d) < 1.f) return;  // over the hub the bearing means nothing
  const float now = bearing(d);
  // Counter-clockwise bearings grow; a clockwise turn steers right.
  angle_ = std::clamp(angle_ - sweep(last_bearing_, now), -max_angle, max_angle);
  last_bearing_ = now;
}

void SteeringWheel::let_go() { grabbed_ = false; }

void SteeringWheel::update() {
  Input& in = input_of(engine());
  if (pointer_control) {
    if (in.pointer_went_down()) grab(in.pointer_position());
    if (grabbed_ && in.pointer_held()) drag(in.pointer_position());
    if (!in.pointer_held()) let_go();
  }
  if (!grabbed_) {
    const float step = return_rate * engine().time().unscaled_delta_time;
    angle_ = angle_ > 0.f ? std::max(0.f, angle_ - step) : std::min(0.f, angle_ + step);
  }
  if (angle_ != 0.f) {
    in.set_axis("Horizontal", steer());
    writing_ = true;
  } else if (writing_) {
    in.set_axis("Horizontal", 0.f);
    writing_ = false;
  }
  place_marker();
}

void SteeringWheel::on_disable() {
  grabbed_ = false;
  angle_ = 0.f;
  if (writing_) input_of(engine()).set_axis("Horizontal", 0.f);
  writing_ = false;
  place_marker();
}

void SteeringWheel::place_marker() {
  if (!Marker) return;
  const RectLayout* rect = object().get<RectLayout>();
  const float r = rect ? kRimRadius * std::min(rect->size.x, rect->size.y) : 0.f;
  const float a = glm::radians(90.f - angle_);  // straight up at the centre, clockwise as it turns
  Marker->set_local_position({r * std::cos(a), r * std::sin(a), 0.f});
}

}  // namespace bl

#include "sound/car_sound.h"

#include <algorithm>
#include <cmath>

#include "flow/canvas_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

int lever_position(const Vantor_CarControllerV3& car) { return car.neutral ? 2 : (car.gear() < 0 ? -1 : 1); }

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

}  // namespace

float CarSound::thud_gain(float impact_speed) const {
  if (!(impact_speed > 0.f)) return 0.f;
  return std::sqrt(std::min(impact_speed / full_thud_speed, 1.f));
}

void CarSound::late_update() {
  Audio* audio = audio_of(engine());
  if (!audio) return;
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  // A paused game (time scale 0) holds its breath: the car falls silent until it resumes.
  if (!car || engine().time().time_scale <= 0.f) {
    audio->set_loop(Loop::Engine, {});
    audio->set_loop(Loop::Squeal, {});
    car_ = nullptr;
    return;
  }
  follow(*audio, *car);
}

void CarSound::on_disable() {
  if (Audio* audio = audio_of(engine())) {
    audio->set_loop(Loop::Engine, {});
    audio->set_loop(Loop::Squeal, {});
  }
  car_ = nullptr;
}

void CarSound::follow(Audio& audio, Vantor_CarControllerV3& car) {
  if (&car != car_) {
    // A new car (a scene load, the next car on show): its past is not news.
    car_ = &car;
    impacts_ = car.impact_count();
    lever_ = lever_position(car);
    running_ = car.engine_running();
  }

  if (car.engine_running() && !running_) audio.play(Cue::Starter, 0.7f);
  running_ = car.engine_running();

  LoopParams engine_note;
  if (car.engine_running()) {
    const float rpm = std::max(car.engine_rpm(), idle_rpm);
    const float load = car.throttle_input();
    engine_note = {0.3f + 0.25f * load + 0.15f * std::min(rpm / 6000.f, 1.f), firing_hz(rpm), load, 0.f};
  } else if (showroom_showing()) {
    engine_note = {0.25f, firing_hz(idle_rpm), 0.f, 0.f};
  }
  audio.set_loop(Loop::Engine, engine_note);

  const float slide = slide_speed(car);
  const float squeal = smoothstep(squeal_start_speed, squeal_full_speed, slide);
  audio.set_loop(Loop::Squeal, {0.45f * squeal, 0.9f + 0.04f * std::min(slide, 10.f), 0.f, 0.f});

  if (car.impact_count() != impacts_) {
    audio.play(Cue::Thud, thud_gain(car.last_impact_speed()));
    impacts_ = car.impact_count();
  }

  const int lever = lever_position(car);
  if (lever != lever_) audio.play(Cue::GearClick, 0.8f);
  lever_ = lever;
}

// How fast the tyres slide: the body's speed across its own heading, or along it with the rear
// wheels locked, while on the ground.
float CarSound::slide_speed(const Vantor_CarControllerV3& car) const {
  const RigidBody* body = car.rigid_body();
  if (!body) return 0.f;
  bool grounded = false;
  for (int w = 0; w < 4; ++w) grounded = grounded || car.wheel(w).grounded;
  if (!grounded) return 0.f;
  const Vec3 right = car.object().rotation() * Vec3(1.f, 0.f, 0.f);
  const float sideways = std::fabs(glm::dot(body->velocity(), right));
  // A pulled handbrake locks the rear wheels: they slide along the way the car goes.
  const float locked = car.handbrake() ? car.speed_kmh() / 3.6f : 0.f;
  return std::max(sideways, locked);
}

bool CarSound::showroom_showing() const {
  const CanvasManager* cm = CanvasManager::instance;
  return cm && cm->GaragePanel && cm->GaragePanel->active_in_hierarchy();
}

}  // namespace bl

// The sound generators: each voice renders itself one sample at a time, mono, so the mixer can pan
// and sum them. Deterministic for a given sample rate and parameters (the noise is seeded), which
// is what lets tests measure a rendered buffer.
#pragma once
#include <cstdint>

#include "platform/audio/sound_types.h"

namespace bl {

// White noise in -1..1 from a xorshift generator: cheap, repeatable, no allocation.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) * (2.f / 4294967295.f) - 1.f;
  }

 private:
  std::uint32_t state_;
};

// A loop: parameters glide toward their targets over a few milliseconds, so a frame's step in
// engine speed is heard as a sweep, not a click.
class LoopVoice {
 public:
  void set_target(const LoopParams& p) { target_ = p; }
  const LoopParams& target() const { return target_; }
  // Silent and settled: nothing to render.
  bool idle() const { return target_.gain <= 0.f && gain_ < 1e-4f; }
  float render(Loop kind, float sample_rate);
  float pan() const { return pan_; }

 private:
  float engine(float sample_rate);
  float squeal(float sample_rate);

  LoopParams target_;
  float gain_ = 0.f, frequency_ = 0.f, load_ = 0.f, pan_ = 0.f;
  bool started_ = false;
  double phase_ = 0.0, phase2_ = 0.0;
  float lowpass_ = 0.f;
  Noise noise_{0x1234567u};
};

// A one-shot cue: plays for its cue's length, then is free.
class CueVoice {
 public:
  void start(Cue cue, float gain, float pitch, float pan, std::uint32_t seed);
  bool active() const { return active_; }
  float render(float sample_rate);
  float pan() const { return pan_; }
  float age() const { return t_; }

  static float duration(Cue cue);

 private:
  Cue cue_ = Cue::Click;
  bool active_ = false;
  float gain_ = 0.f, pitch_ = 1.f, pan_ = 0.f, t_ = 0.f;
  double phase_ = 0.0;
  Noise noise_;
};

}  // namespace bl

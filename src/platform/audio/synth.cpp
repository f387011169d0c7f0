#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Per-sample glide factor for a time constant in seconds.
float glide(float time_constant, float sample_rate) { return 1.f - std::exp(-1.f / (time_constant * sample_rate)); }

float envelope(float t, float attack, float decay) {
  const float a = attack > 0.f ? std::min(t / attack, 1.f) : 1.f;
  return a * std::exp(-t / decay);
}

}  // namespace

const char* loop_name(Loop loop) {
  switch (loop) {
    case Loop::Engine: return "engine";
    case Loop::Squeal: return "squeal";
    case Loop::kCount: break;
  }
  return "?";
}

const char* cue_name(Cue cue) {
  switch (cue) {
    case Cue::Click: return "click";
    case Cue::GearClick: return "gear_click";
    case Cue::Starter: return "starter";
    case Cue::Thud: return "thud";
    case Cue::Chime: return "chime";
    case Cue::CoinTick: return "coin_tick";
    case Cue::Beep: return "beep";
    case Cue::SensorBeep: return "sensor_beep";
    case Cue::CrashSting: return "crash_sting";
    case Cue::TimeoutSting: return "timeout_sting";
    case Cue::kCount: break;
  }
  return "?";
}

// =============================================================================================
// loops
// =============================================================================================
float LoopVoice::render(Loop kind, float sample_rate) {
  if (!started_) {
    // The first parameters are taken as they are: an engine heard for the first time starts at
    // its own speed rather than sweeping up from nothing.
    frequency_ = target_.frequency;
    pan_ = target_.pan;
    started_ = true;
  }
  const float k = glide(0.03f, sample_rate);
  gain_ += (std::max(target_.gain, 0.f) - gain_) * k;
  frequency_ += (target_.frequency - frequency_) * k;
  load_ += (std::clamp(target_.load, 0.f, 1.f) - load_) * k;
  pan_ += (std::clamp(target_.pan, -1.f, 1.f) - pan_) * k;
  const float s = kind == Loop::Engine ? engine(sample_rate) : squeal(sample_rate);
  return s * gain_;
}

// An engine: the firing rate's harmonics, with a burst of low noise on each firing that grows with
// the throttle (the rasp of an engine under load). Harmonics go up to the twelfth so that even a
// 28 Hz idle is heard on small speakers, which cannot play its fundamental.
float LoopVoice::engine(float sample_rate) {
  const float f = std::clamp(frequency_, 5.f, 2000.f);
  phase_ += f / sample_rate;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  const double p = kTwoPi * phase_;
  static constexpr float kHarmonics[] = {1.f, 0.85f, 0.6f, 0.5f, 0.38f, 0.3f, 0.22f, 0.18f, 0.13f, 0.1f, 0.07f, 0.05f};
  // sin(k p) by the recurrence sin((k+1)p) = 2 cos(p) sin(kp) - sin((k-1)p): one sin and one cos
  // a sample instead of twelve.
  const float c2 = 2.f * float(std::cos(p));
  float prev = 0.f, cur = float(std::sin(p)), tone = 0.f;
  for (float a : kHarmonics) {
    tone += a * cur;
    const float next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  tone *= 0.2f;
  const float firing = phase_ < 0.25 ? 1.f : 0.25f;  // each firing is a short pulse of pressure
  lowpass_ += (noise_.next() - lowpass_) * 0.06f;
  const float rasp = lowpass_ * firing * (0.3f + 1.2f * load_);
  return tone * (0.75f + 0.25f * load_) + rasp;
}

// Tyres sliding: a high tone that wavers, over hiss.
float LoopVoice::squeal(float sample_rate) {
  const float pitch = std::clamp(frequency_, 0.25f, 4.f);
  phase2_ += 6.5 / sample_rate;  // the waver
  if (phase2_ >= 1.0) phase2_ -= 1.0;
  const double f = 1150.0 * pitch * (1.0 + 0.04 * std::sin(kTwoPi * phase2_));
  phase_ += f / sample_rate;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  lowpass_ += (noise_.next() - lowpass_) * 0.5f;
  return 0.45f * float(std::sin(kTwoPi * phase_)) + 0.2f * float(std::sin(2.0 * kTwoPi * phase_)) + 0.2f * lowpass_;
}

// =============================================================================================
// cues
// =============================================================================================
float CueVoice::duration(Cue cue) {
  switch (cue) {
    case Cue::Click: return 0.04f;
    case Cue::GearClick: return 0.06f;
    case Cue::Starter: return 0.8f;
    case Cue::Thud: return 0.45f;
    case Cue::Chime: return 1.1f;
    case Cue::CoinTick: return 0.07f;
    case Cue::Beep: return 0.14f;
    case Cue::SensorBeep: return 0.08f;
    case Cue::CrashSting: return 0.9f;
    case Cue::TimeoutSting: return 1.0f;
    case Cue::kCount: break;
  }
  return 0.f;
}

void CueVoice::start(Cue cue, float gain, float pitch, float pan, std::uint32_t seed) {
  cue_ = cue;
  gain_ = std::max(gain, 0.f);
  pitch_ = std::clamp(pitch, 0.25f, 4.f);
  pan_ = std::clamp(pan, -1.f, 1.f);
  t_ = 0.f;
  phase_ = 0.0;
  noise_ = Noise(seed);
  active_ = gain_ > 0.f;
}

float CueVoice::render(float sample_rate) {
  if (!active_) return 0.f;
  const float t = t_;
  t_ += 1.f / sample_rate;
  if (t_ >= duration(cue_)) active_ = false;

  auto tone = [&](double f) {
    phase_ += f * pitch_ / sample_rate;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return float(std::sin(kTwoPi * phase_));
  };
  float s = 0.f;
  switch (cue_) {
    case Cue::Click: s = tone(2200.0) * envelope(t, 0.0005f, 0.006f) * 0.6f; break;
    case Cue::GearClick: s = (0.6f * noise_.next() + 0.5f * tone(1300.0)) * envelope(t, 0.0003f, 0.008f); break;
    case Cue::Starter: {
      // A starter motor: a fast grinding whirr, pulsing as the pistons pass compression.
      const float pulse = 0.6f + 0.4f * float(std::sin(kTwoPi * 11.0 * t));
      const float whirr = tone(95.0 + 40.0 * t);
      s = (0.7f * whirr + 0.3f * noise_.next()) * pulse * envelope(t, 0.02f, 0.6f) * 0.7f;
      break;
    }
    case Cue::Thud: {
      const double f = 70.0 * (1.0 - 0.4 * std::min(t / 0.2f, 1.f));  // the pitch drops as the panel settles
      s = (0.8f * tone(f) + 0.35f * noise_.next() * std::exp(-t / 0.03f)) * envelope(t, 0.001f, 0.12f);
      break;
    }
    case Cue::Chime: {
      const float a = tone(1046.5);
      s = (a + 0.3f * float(std::sin(2.0 * kTwoPi * phase_))) * envelope(t, 0.002f, 0.35f) * 0.5f;
      break;
    }
    case Cue::CoinTick: s = tone(2637.0) * envelope(t, 0.0005f, 0.018f) * 0.5f; break;
    case Cue::Beep: {
      const float gate = t < 0.11f ? 1.f : std::max(0.f, 1.f - (t - 0.11f) / 0.03f);
      s = tone(988.0) * std::min(t / 0.004f, 1.f) * gate * 0.5f;
      break;
    }
    case Cue::SensorBeep: {
      const float gate = t < 0.06f ? 1.f : std::max(0.f, 1.f - (t - 0.06f) / 0.02f);
      s = tone(1568.0) * std::min(t / 0.003f, 1.f) * gate * 0.4f;
      break;
    }
    case Cue::CrashSting: {
      const double f = 420.0 * std::pow(0.3, double(t) / 0.9);  // a falling groan
      tone(f);  // advances the phase that the saw is read from
      const float saw = float(2.0 * (phase_ - std::floor(phase_ + 0.5)));
      s = (0.5f * saw + 0.2f * noise_.next()) * envelope(t, 0.005f, 0.45f);
      break;
    }
    case Cue::TimeoutSting: {
      const double f = t < 0.45f ? 660.0 : 440.0;  // two falling notes
      const float local = t < 0.45f ? t : t - 0.45f;
      s = tone(f) * envelope(local, 0.005f, 0.25f) * 0.5f;
      break;
    }
    case Cue::kCount: break;
  }
  return s * gain_;
}

}  // namespace bl

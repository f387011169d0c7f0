/*
 * Turns queued commands into samples. render() drains the queue into loop targets, cue voices and
 * the master target, then sums the sounding voices frame by frame. Voice and master state changes
 * only while applying or rendering, so it needs no lock as long as one thread does both.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// Constant-power pan: the sum of both sides' power stays the same across the stereo field.
void pan_gains(float pan, float& left, float& right) {
  // Pan 0 gives pi/4, so both sides get about 0.707 and their squares sum to 1.
  const float a = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.785398163f;  // 0..pi/2
  left = std::cos(a);
  right = std::sin(a);
}

// Soft limit: transparent up to 0.7, then bends smoothly toward 1 instead of clipping hard.
float limit(float x) {
  const float m = std::fabs(x);
  if (m <= 0.7f) return x;
  // The slope is 1 at the knee, so there is no kink. An input of 1.0 gives over = 1 and comes out
  // as 0.85.
  const float over = (m - 0.7f) / 0.3f;
  const float y = 0.7f + 0.3f * (over / (1.f + over));
  return x < 0.f ? -y : y;
}

}  // namespace

Mixer::Mixer(int sample_rate) : sample_rate_(sample_rate > 0 ? sample_rate : 48000) {}

bool Mixer::push(const AudioCommand& command) {
  if (queue_.push(command)) return true;
  dropped_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

void Mixer::apply_commands() {
  AudioCommand c;
  while (queue_.pop(c)) apply(c);
}

void Mixer::apply(const AudioCommand& c) {
  switch (c.kind) {
    case AudioCommand::Kind::SetLoop:
      if (c.id < loops_.size()) loops_[c.id].set_target(c.loop);
      break;
    case AudioCommand::Kind::Play: {
      if (c.id >= std::uint8_t(Cue::kCount)) break;
      // A free voice, or else the oldest: a burst of ticks cuts its own tail, never a new cue.
      CueVoice* voice = &cues_[0];
      for (CueVoice& v : cues_) {
        if (!v.active()) {
          voice = &v;
          break;
        }
        if (v.age() > voice->age()) voice = &v;
      }
      // A new seed for each cue varies the noise between repeats, yet the same command order
      // renders the same samples.
      voice->start(Cue(c.id), c.gain, c.pitch, c.pan, next_seed_++);
      break;
    }
    case AudioCommand::Kind::SetMaster: master_target_ = std::clamp(c.gain, 0.f, 1.f); break;
    case AudioCommand::Kind::StopAll:
      // Loops fade out through their gain glide, while cues are cut at once.
      for (LoopVoice& l : loops_) l.set_target(LoopParams{});
      for (CueVoice& v : cues_) v = CueVoice{};
      break;
  }
}

int Mixer::active_cues() const {
  return int(std::count_if(cues_.begin(), cues_.end(), [](const CueVoice& v) { return v.active(); }));
}

void Mixer::render(float* stereo, int frames) {
  apply_commands();
  const float sr = float(sample_rate_);
  // A 20 ms time constant, about 0.001 of the remaining gap per sample at 48 kHz, so muting does
  // not click.
  const float master_glide = 1.f - std::exp(-1.f / (0.02f * sr));
  for (int f = 0; f < frames; ++f) {
    float left = 0.f, right = 0.f, l = 0.f, r = 0.f;
    for (std::size_t k = 0; k < loops_.size(); ++k) {
      LoopVoice& voice = loops_[k];
      if (voice.idle()) continue;
      const float s = voice.render(Loop(k), sr);
      // Read after render(), which has just moved the pan one step toward its target.
      pan_gains(voice.pan(), l, r);
      left += s * l;
      right += s * r;
    }
    for (CueVoice& voice : cues_) {
      if (!voice.active()) continue;
      const float s = voice.render(sr);
      pan_gains(voice.pan(), l, r);
      left += s * l;
      right += s * r;
    }
    master_ += (master_target_ - master_) * master_glide;
    stereo[2 * f] = limit(left * master_);
    stereo[2 * f + 1] = limit(right * master_);
  }
}

}  // namespace bl

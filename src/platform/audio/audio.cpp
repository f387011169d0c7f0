#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

namespace bl {

Audio::Audio(int sample_rate) : mixer_(std::make_unique<Mixer>(sample_rate)) {}

Audio::~Audio() { close_device(); }

bool Audio::open_device() {
  if (device_) return true;
  device_ = AudioDevice::open(mixer_);
  if (!device_) return false;
  // The device may have brought a new mixer; tell it what the game already asked for.
  send_master();
  for (std::size_t k = 0; k < loops_.size(); ++k) send_loop(Loop(k));
  return true;
}

void Audio::close_device() {
  device_.reset();  // stops the callback before anything else goes
  mixer_->apply_commands();
}

void Audio::play(Cue cue, float gain, float pitch, float pan) {
  if (cue >= Cue::kCount || !(gain > 0.f)) return;
  ++cues_played_[std::size_t(cue)];
  AudioCommand c;
  c.kind = AudioCommand::Kind::Play;
  c.id = std::uint8_t(cue);
  c.gain = std::min(gain, 1.f);
  c.pitch = std::isfinite(pitch) ? pitch : 1.f;
  c.pan = std::isfinite(pan) ? pan : 0.f;
  send(c);
}

void Audio::set_loop(Loop loop, const LoopParams& params) {
  if (loop >= Loop::kCount) return;
  LoopParams p = params;
  if (!std::isfinite(p.gain) || p.gain < 0.f) p.gain = 0.f;
  if (!std::isfinite(p.frequency)) p.frequency = 1.f;
  if (!std::isfinite(p.load)) p.load = 0.f;
  if (!std::isfinite(p.pan)) p.pan = 0.f;
  LoopParams& last = loops_[std::size_t(loop)];
  // Loops are set every frame; an unchanged one costs no command.
  if (last == p) return;
  last = p;
  send_loop(loop);
}

void Audio::send_loop(Loop loop) {
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetLoop;
  c.id = std::uint8_t(loop);
  c.loop = loops_[std::size_t(loop)];
  send(c);
}

void Audio::stop_all() {
  loops_.fill(LoopParams{});
  AudioCommand c;
  c.kind = AudioCommand::Kind::StopAll;
  send(c);
}

void Audio::set_master_volume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : volume_;
  send_master();
}

void Audio::set_muted(bool muted) {
  muted_ = muted;
  send_master();
}

void Audio::set_suspended(bool suspended) {
  suspended_ = suspended;
  send_master();
}

void Audio::send_master() {
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetMaster;
  c.gain = muted_ || suspended_ ? 0.f : volume_;
  send(c);
}

void Audio::send(const AudioCommand& c) {
  mixer_->push(c);
  // With no device there is no audio thread: this thread is the mixer's only reader.
  if (!device_) mixer_->apply_commands();
}

Audio* audio_of(const Engine& engine) { return engine.service<Audio>(); }

}  // namespace bl

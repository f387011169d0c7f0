// The game's sound, as the main thread sees it: play a cue, set a loop, set the master volume.
// Every call only queues a command for the mixer (never waits, never allocates), so no sound call
// can hold up a frame. One Audio per engine, attached as a service; game code reaches it through
// audio_of() and carries on silently without one.
//
// With a device open (window runs) the SDL audio callback renders the mixer on its own thread.
// Without one (headless runs, tests, a machine with no sound) each command is applied at once on
// the main thread, so the mixer's state is still kept and tests can render it.
#pragma once
#include <array>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_types.h"

namespace bl {

class Engine;
class AudioDevice;

class Audio {
 public:
  explicit Audio(int sample_rate = 48000);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the system's audio device. False (one log line) when there is none: the game runs on
  // in silence.
  bool open_device();
  void close_device();
  bool device_open() const { return device_ != nullptr; }

  void play(Cue cue, float gain = 1.f, float pitch = 1.f, float pan = 0.f);
  void set_loop(Loop loop, const LoopParams& params);
  void stop_all();

  // 0..1. The master gain heard is volume, or 0 while muted or suspended.
  void set_master_volume(float volume);
  float master_volume() const { return volume_; }
  void set_muted(bool muted);
  bool muted() const { return muted_; }
  // The window lost focus: silence until it comes back, keeping volume and mute as they are.
  void set_suspended(bool suspended);
  bool suspended() const { return suspended_; }

  // What the game last asked for, for `dump` and tests.
  const LoopParams& loop(Loop loop) const { return loops_[std::size_t(loop)]; }
  int cues_played(Cue cue) const { return cues_played_[std::size_t(cue)]; }
  Mixer& mixer() { return *mixer_; }

 private:
  void send(const AudioCommand& command);
  void send_master();
  void send_loop(Loop loop);

  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::array<LoopParams, std::size_t(Loop::kCount)> loops_{};
  std::array<int, std::size_t(Cue::kCount)> cues_played_{};
  float volume_ = 1.f;
  bool muted_ = false;
  bool suspended_ = false;
};

// The engine's Audio, or null when none is attached.
Audio* audio_of(const Engine& engine);

}  // namespace bl

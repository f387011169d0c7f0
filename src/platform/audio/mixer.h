// The mixer: the loops and up to kCueVoices one-shot cues, panned, summed, scaled by the master
// gain and softly limited. It lives on the audio side: commands come in through a lock-free queue
// (push from the main thread), and render() applies them and fills the device's buffer. Without a
// device the main thread drains the queue itself with apply_commands(), so it never fills.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/sound_types.h"
#include "platform/audio/spsc_queue.h"
#include "platform/audio/synth.h"

namespace bl {

class Mixer {
 public:
  static constexpr int kCueVoices = 16;
  static constexpr std::size_t kQueueSize = 1024;

  explicit Mixer(int sample_rate);

  // ---- producer side (the main thread) ----
  // Never waits: false when the queue is full, and the command is dropped (counted).
  bool push(const AudioCommand& command);
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

  // ---- consumer side (the audio callback, or the main thread when there is no device) ----
  void apply_commands();
  // Fills `frames` stereo frames (left, right interleaved) after applying the queued commands.
  void render(float* stereo, int frames);
  int sample_rate() const { return sample_rate_; }
  int active_cues() const;

 private:
  void apply(const AudioCommand& command);

  int sample_rate_;
  SpscQueue<AudioCommand, kQueueSize> queue_;
  std::atomic<std::uint64_t> dropped_{0};
  std::array<LoopVoice, std::size_t(Loop::kCount)> loops_;
  std::array<CueVoice, kCueVoices> cues_;
  float master_target_ = 1.f, master_ = 1.f;
  std::uint32_t next_seed_ = 1;
};

}  // namespace bl

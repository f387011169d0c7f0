// The SDL audio device that pulls the mixer's samples on SDL's audio thread. Only this file pair
// knows SDL's audio API.
#pragma once
#include <memory>

namespace bl {

class Mixer;

class AudioDevice {
 public:
  // Opens the default output for stereo float samples at the mixer's rate (or the device's own
  // rate, which then replaces the mixer). Null, with one log line, when no device can be opened.
  static std::unique_ptr<AudioDevice> open(std::unique_ptr<Mixer>& mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  AudioDevice() = default;
  static void fill(void* userdata, unsigned char* stream, int bytes);

  Mixer* mixer_ = nullptr;
  unsigned device_ = 0;
  bool subsystem_started_ = false;
};

}  // namespace bl

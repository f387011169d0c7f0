#include "platform/audio/audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"

namespace bl {

void SDLCALL AudioDevice::fill(void* userdata, unsigned char* stream, int bytes) {
  static_cast<AudioDevice*>(userdata)->mixer_->render(reinterpret_cast<float*>(stream),
                                                       bytes / int(2 * sizeof(float)));
}

std::unique_ptr<AudioDevice> AudioDevice::open(std::unique_ptr<Mixer>& mixer) {
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log_warn("sound: no audio available (%s); the game runs silent", SDL_GetError());
      return nullptr;
    }
    device->subsystem_started_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = mixer->sample_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~11 ms at 48 kHz: a crash is heard with the frame that shows it
  want.callback = fill;
  want.userdata = device.get();
  device->mixer_ = mixer.get();
  SDL_AudioSpec have{};
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->device_ == 0) {
    log_warn("sound: could not open an audio device (%s); the game runs silent", SDL_GetError());
    return nullptr;
  }
  // The callback is not running yet (the device starts paused), so the mixer can still be swapped
  // for one at the device's own rate.
  if (have.freq != want.freq) {
    mixer = std::make_unique<Mixer>(have.freq);
    device->mixer_ = mixer.get();
  }
  SDL_PauseAudioDevice(device->device_, 0);
  log_info("sound: %s at %d Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "audio", have.freq);
  return device;
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace bl

/*
 * Keeps volume and mute only in the preference store: setters write there, and update() reads both
 * back each frame for the mixer, sliders and labels. A slider change thus reaches the mixer by way
 * of SetVolume and the store, once awake() has wired the slider.
 */
#include "sound/sound_settings.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/operations.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
constexpr const char* kVolumeKey = "SoundVolume";
constexpr const char* kMuteKey = "SoundMute";
}  // namespace

void SoundSettings::awake() {
  for (Slider* slider : VolumeSliders) {
    if (!slider) continue;
    slider->min_value = 0.f;
    slider->max_value = 100.f;
    slider->whole_numbers = true;
    slider->on_value_changed.push_back([this](float v) { SetVolume(int(v)); });
  }
}

int SoundSettings::volume() const {
  // Held to range whatever the store says: a tampered value is a loud or a quiet game, no more.
  return std::clamp(prefs_of(engine()).get_int(kVolumeKey, kDefaultVolume), 0, 100);
}

// Only a stored 1 mutes; a missing key or another number reads as sound on, and the next toggle
// writes 1.
bool SoundSettings::muted() const { return prefs_of(engine()).get_int(kMuteKey, 0) == 1; }

void SoundSettings::ToggleMute() { prefs_of(engine()).set_int(kMuteKey, muted() ? 0 : 1); }

void SoundSettings::SetVolume(int volume) { prefs_of(engine()).set_int(kVolumeKey, std::clamp(volume, 0, 100)); }

void SoundSettings::update() {
  const int v = volume();
  const bool off = muted();
  if (Audio* audio = audio_of(engine())) {
    // The stored 80 goes out as 0.8. Mute is passed separately, so the volume survives it.
    audio->set_master_volume(float(v) / 100.f);
    audio->set_muted(off);
  }
  // The store wins over the slider; one whose whole part already matches is not written.
  for (Slider* slider : VolumeSliders)
    if (slider && int(slider->value()) != v) slider->set_value_silently(float(v));
  for (Text* label : MuteLabels)
    if (label) label->set_text(off ? "Sound: off" : "Sound: on");
}

void register_sound_operations() {
  // Makes repeat calls return early, so the operations are added once per process.
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();
  ops.add<SoundSettings>("ToggleMute", &SoundSettings::ToggleMute);
  ops.add<SoundSettings>("SetVolume", &SoundSettings::SetVolume);
}

}  // namespace bl

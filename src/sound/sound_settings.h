// SoundSettings: the master volume and mute, kept in saved progress ("SoundVolume", 0-100, and
// "SoundMute", 1 muted) and put into the mixer every frame, as the game re-reads every saved value.
// Its volume sliders (the main menu's and the pause panel's) and mute buttons change the keys;
// each slider is kept showing the stored volume.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Slider;
class Text;

class SoundSettings final : public Component {
  BL_COMPONENT(SoundSettings)
 public:
  static constexpr int kDefaultVolume = 80;

  std::vector<Slider*> VolumeSliders;  // 0..100
  std::vector<Text*> MuteLabels;       // "Sound: on" / "Sound: off"

  void ToggleMute();
  void SetVolume(int volume);  // held to 0-100

  int volume() const;
  bool muted() const;

 protected:
  void awake() override;
  void update() override;
};

// The table entries the sound controls bind to.
void register_sound_operations();

}  // namespace bl

// The game's sound: the car's voice, the level's chimes, ticks, beeps and stings, and the sound
// settings, with a volume slider and a mute button at the foot of the main panel and of the pause
// panel.
#include "level/level_complete.h"
#include "level/time_manager.h"
#include "platform/ui/slider.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"
#include "sound/car_sound.h"
#include "sound/level_sound.h"
#include "sound/sound_settings.h"

namespace bl {

namespace {

// A "Sound: on" toggle and a 0-100 slider side by side under `parent`.
Object& add_sound_controls(MainScene& s, Object& parent, SoundSettings& settings, glm::vec2 at) {
  Engine& e = s.engine;
  Object& row = ui::node(e, &parent, "SoundControls", at, {560.f, 96.f});
  Button& mute = ui::button(e, &row, "MuteBtn", "Sound: on", {-160.f, 0.f}, {230.f, 96.f},
                            bind(settings, "ToggleMute"));
  if (Object* label = mute.object().find_child("Label")) settings.MuteLabels.push_back(label->get<Text>());
  Image& track = ui::image(e, &row, "VolumeSlider", {130.f, 0.f}, {300.f, 40.f}, "", ui::kPanelColor);
  settings.VolumeSliders.push_back(&track.object().add<Slider>());
  return row;
}

}  // namespace

void build_sound(MainScene& s) {
  register_sound_operations();
  Engine& e = s.engine;
  Object& sound = e.create("Sound");
  sound.add<CarSound>();
  LevelSound& level = sound.add<LevelSound>();
  level.Complete = s.cm.LevelCompletePanel ? s.cm.LevelCompletePanel->get<LevelComplete>() : nullptr;
  level.CrashPanel = s.crash_panel;
  level.Countdown = s.cm.StarBox.size() > 1 ? s.cm.StarBox[1]->get<TimeManager>() : nullptr;
  SoundSettings& settings = sound.add<SoundSettings>();
  if (s.cm.MainPanel)  // the main menu's bottom left corner
    ui::keep_to_side(add_sound_controls(s, *s.cm.MainPanel, settings, {-330.f, -300.f}), -1.f);
  if (s.cm.PausePanel) add_sound_controls(s, *s.cm.PausePanel, settings, {0.f, -205.f});
}

}  // namespace bl

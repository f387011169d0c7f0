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

// A "Sound: on" toggle and a 0-100 slider side by side under `parent`; `compact` for a row that
// shares its panel's width with another switch (the pause panel's).
Object& add_sound_controls(MainScene& s, Object& parent, SoundSettings& settings, glm::vec2 at, bool compact = false) {
  Engine& e = s.engine;
  const float mute_w = compact ? 200.f : 230.f, slider_w = compact ? 200.f : 300.f, gap = compact ? 20.f : 30.f;
  const float row_w = mute_w + gap + slider_w;
  Object& row = ui::node(e, &parent, "SoundControls", at, {row_w, 96.f});
  Button& mute = ui::button(e, &row, "MuteBtn", "Sound: on", {(mute_w - row_w) * 0.5f, 0.f}, {mute_w, 96.f},
                            bind(settings, "ToggleMute"));
  if (Object* label = mute.object().find_child("Label")) {
    settings.MuteLabels.push_back(label->get<Text>());
    if (compact) label->get<Text>()->font_size = 30.f;  // "Sound: off" within the button's edges
  }
  Image& track = ui::image(e, &row, "VolumeSlider", {(row_w - slider_w) * 0.5f, 0.f}, {slider_w, 40.f}, "", ui::kPanelColor);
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
  if (s.cm.PausePanel) add_sound_controls(s, *s.cm.PausePanel, settings, {pause_panel::kSoundX, pause_panel::kSettingsRow}, true);
}

}  // namespace bl

/*
 * Registers the sound operations and sets the button press hook, which does nothing when audio_of
 * returns null.
 */
#include "sound/sound_hooks.h"

#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "sound/sound_settings.h"

namespace bl {

void install_sound_hooks() {
  register_sound_operations();
  Button::press_hook = [](Button& button) {
    if (Audio* audio = audio_of(button.engine())) audio->play(Cue::Click, 0.6f);
  };
}

}  // namespace bl

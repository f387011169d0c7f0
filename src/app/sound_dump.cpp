/*
 * Supplies the "sound" section of a script's dump. register_sound_script hands fill_sound to the
 * script registry, and fill_sound reads the engine's Audio as it stands when called.
 */
#include "app/sound_dump.h"

#include <cmath>

#include "app/dump_numbers.h"
#include "app/script_registry.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace bl {

namespace {

void fill_sound(Engine& engine, nlohmann::json& section) {
  Audio* audio = audio_of(engine);
  if (!audio) {
    section = nullptr;
    return;
  }
  section["device"] = audio->device_open();
  section["volume"] = thousandths(audio->master_volume());
  section["muted"] = audio->muted();
  section["suspended"] = audio->suspended();
  const LoopParams& note = audio->loop(Loop::Engine);
  section["engine"] = {{"gain", thousandths(note.gain)},
                       {"frequency_hz", thousandths(note.frequency)},
                       {"load", thousandths(note.load)}};
  section["squeal"] = {{"gain", thousandths(audio->loop(Loop::Squeal).gain)}};
  // Starts as an empty object, so a run in which no cue has played dumps {} here; a default json
  // value would dump null.
  nlohmann::json cues = nlohmann::json::object();
  for (int k = 0; k < int(Cue::kCount); ++k)
    if (int n = audio->cues_played(Cue(k))) cues[cue_name(Cue(k))] = n;
  section["cues"] = std::move(cues);
}

}  // namespace

void register_sound_script() { register_dump_section("sound", fill_sound); }

}  // namespace bl

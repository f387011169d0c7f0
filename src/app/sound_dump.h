// What sound adds to scripts:
//
//   dump "sound"   {"device": bool, "volume": 0..1, "muted": bool, "suspended": bool,
//                   "engine": {"gain", "frequency_hz", "load"}, "squeal": {"gain"},
//                   "cues": {name: times played, ...}}  (only cues played at least once)
//                  or null when the run has no sound.
#pragma once

namespace bl {

void register_sound_script();

}  // namespace bl

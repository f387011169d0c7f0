// What level play adds to scripts' dumps:
//
//   dump "level"   the level that runs, or null in the menus (no level content showing):
//     {"index": k, "mode": "Normal" | "Impossible",
//      "corners": {"BL": bool, "BR": bool, "FL": bool, "FR": bool},   which corners hold the car
//      "bay_color": [r, g, b, a],                                   the "Placing" marker
//      "guide_arrow": bool, "park_arrow": bool,
//      "lever": 0 | 1 | 2, "shift_hint": bool,                      the gear lever's position
//      "clock": {"kind": "stars", "seconds": Timing, "text": ..., "fill": gauge}
//             | {"kind": "countdown", "seconds": CurrentTime, "text": ..., "fill": gauge},
//      "sensors": {"front": m | null, "rear": m | null},           the parking sensors' gaps, null
//                                                                   beyond their range
//      "panels": {"complete": bool, "crash": bool, "time_out": bool, "pause": bool},
//      "stars": 0..3 (0 until completed), "reward": coins of this completion,
//      "stars_shown": how many star pictures the reveal has shown, "coin_text": ...,
//      "time_scale": the engine's}
//   (times, fills and gaps rounded to thousandths)
#pragma once

namespace bl {

void register_level_dump();

}  // namespace bl

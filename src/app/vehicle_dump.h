// What the vehicle package adds to scripts:
//
//   gear P|D|R     moves the gear lever of the active dashboard to park, drive or reverse (its
//                  scroll bar to 0, 0.5 or 1, telling its listeners), as a finger would
//   dump "car"     the active player car, or null when there is none:
//                  {"object": path, "position": [x, y, z], "yaw": degrees, "speed_kmh": n,
//                   "velocity_kmh": along the heading, negative rolling backwards,
//                   "steer_deg": the front wheels' angle, positive to the right,
//                   "gear": 0 | -1, "gear_letter": "P" | "D" | "R", "neutral": bool,
//                   "engine_running": bool, "semi_automatic_gear": bool}
//                  (lengths in metres and speeds rounded to thousandths)
#pragma once

namespace bl {

void register_vehicle_script();

}  // namespace bl

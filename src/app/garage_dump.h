// What the garage adds to scripts' `dump`:
//
//   "garage"   null outside the main scene, else
//     {"car": i,
//      "body": {"color": [r, g, b, a], "texture": name} | null,   the car on show's look
//      "rim": {"fitted": k | null, "saved": n},
//      "neon": {"on": bool, "color": [r, g, b, a]} | null,
//      "open": [names of the open panels of the garage tree],
//      "picture": {"slot18": texture name, "loaded": bool, "source": path,
//                  "width": w, "height": h, "source_width": w0, "source_height": h0}
//                  (when loaded) or {"slot18": name, "loaded": false, "source": path,
//                  "keeps": "the scene texture", "reason": why}}
//   colours rounded to thousandths.
#pragma once

namespace bl {

void register_garage_dump();

}  // namespace bl

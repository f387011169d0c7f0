// The three-star gauge: how far along its strip of three stars a fill lights. Plain, the stars
// light by thirds of the fill. With marks (the fills at which the second and the third star are
// earned), the stars lit are whole and are the stars a player would be paid now: the first is
// always lit (parking earns it), the second from its mark on, the third from its own. The drain
// toward the next mark is drawn apart from the stars (the renderer's bar under them).
#pragma once

namespace bl {

struct StarMarks {
  float second = 0.f;  // 0 and 0: no marks, thirds
  float third = 0.f;
  bool set() const { return second > 0.f && third > second && third < 1.f; }
};

// The lit share of the strip, 0..1, for a fill of 0..1.
float star_gauge_position(float fill, StarMarks marks);
// How many of the three stars show any light at that position.
int stars_showing(float position);

}  // namespace bl

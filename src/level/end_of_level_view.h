// The level camera's end-of-level view, taken by every way a level ends (parking, a crash of the
// car, a crash reported by an obstacle): the camera follows LoseTransform from now on, and the
// Rota on that transform starts circling. Without a running level camera nothing happens.
#pragma once

namespace bl {

void turn_to_end_of_level_view();

}  // namespace bl

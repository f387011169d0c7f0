// The driving axes, one reading from every source a player may use: keyboard (arrows or WASD),
// the first gamepad (left stick and d-pad to steer, right trigger for gas, left trigger for brake
// and reverse), and the held named axes "Horizontal" and "Vertical" that scripts and on-screen
// controls write. The sources add up and the sum is clamped to -1..1, so two at once never ask for
// more than full lock or full throttle.
#pragma once

namespace bl {

class Input;

float drive_horizontal(const Input& input);  // steering: -1 full left, +1 full right
float drive_vertical(const Input& input);    // +1 full gas, -1 full brake or reverse
// The start-engine key (I) or the gamepad's north button went down this frame.
bool start_engine_went_down(const Input& input);

}  // namespace bl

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

// The keyboard alone: arrows or WASD, -1, 0 or +1.
float keyboard_horizontal(const Input& input);
float keyboard_vertical(const Input& input);

// A key is all or nothing; a foot on a pedal and hands on a wheel are not. KeyRamp eases a key
// axis toward what the keys ask for: from rest to full in `rise` seconds, back to rest in `fall`
// seconds (a key pressed the other way first comes back to rest, then rises).
struct KeyRamp {
  float value = 0.f;
  float step(float target, float dt, float rise, float fall);
};

}  // namespace bl

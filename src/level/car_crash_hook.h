// The game's crash handling in the car controller's collision step (Vantor_CarControllerV3's
// collision_hook), before the vehicle package's own impact handling, on every collision:
//   1. the name of what was hit goes to the device log;
//   2. something tagged "Ignore" (the ground, kerbs, the bay's markings) ends it here;
//   3. otherwise the level camera turns to its end-of-level view, the car's body is frozen on
//      every axis, the car's LevelFailedPanel shows and the interstitial is requested.
// It sends no analytics event: the obstacle's GameEnd reports the fail. A repeated collision
// repeats the sequence, another interstitial request included.
//
// install_car_crash_hook() puts it into the vehicle package's hook; every runtime installs it
// when it is made (install_game_hooks).
#pragma once

namespace bl {

class Vantor_CarControllerV3;
struct Collision;

void car_crash_hook(Vantor_CarControllerV3& car, const Collision& collision);
void install_car_crash_hook();

}  // namespace bl

// The game's part of the car controller's per-frame input step: it consumes the level camera's
// engine-start request. While the CameraController on the object tagged "Cam" is enabled, a set
// EngineStart (or, under keyboard control, the start-engine key going down this frame) is cleared
// and toggles the engine: a stopped engine starts; a running one stops with its throttle input
// forced to 0. So the request the intro raises is consumed on the car's first input step after
// the intro, whatever the control scheme.
//
// While a panel covers the level (pause, parked, crashed, time up: level_panels.h) the player's
// controls are let go (Vantor_CarControllerV3::controls_let_go) and the start-engine key, the
// pad's button and the Engine pad toggle nothing: they belong to the panel until it goes.
//
// install_car_input_step() puts it into the vehicle package's hook; every runtime installs it when
// it is made (install_game_hooks), before the main scene loads.
#pragma once

namespace bl {

class Vantor_CarControllerV3;

void car_input_step(Vantor_CarControllerV3& car);
void install_car_input_step();

}  // namespace bl

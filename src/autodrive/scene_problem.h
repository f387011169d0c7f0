// The running level of the game as a parking problem: the level's lot and obstacles from the
// content, the car from the active player car, and the bay's corner volumes as the scene has
// fitted them to that car. The bay holds the car when the game's own corner triggers say so.
#pragma once
#include <string>

#include "autodrive/parking_problem.h"

namespace bl {
class Engine;
}

namespace bl::autodrive {

// The index of the level whose content is showing, or -1 in the menus.
int running_level(const Engine& engine);

// False, with `why` set, when no level is running or the player's car is missing.
bool problem_for_running_level(const Engine& engine, ParkingProblem& out, std::string& why);

// All four corner triggers of the running level's bay hold the car.
bool bay_holds_player_car(const Engine& engine);

}  // namespace bl::autodrive

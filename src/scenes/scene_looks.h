// The look of the scene's objects: which mesh of the mesh library each one draws and in what
// colour. The builders call these right after making an object, so what a player sees is made
// from the same measurements as what the car hits. Box objects carry their size in their scale,
// and their meshes are unit meshes stretched by it.
#pragma once
#include <vector>

#include "scenes/content.h"

namespace bl {

class Engine;
class Object;

// The lot's asphalt with its painted lines, on the level's "Ground" box.
void dress_ground(Object& ground, const LevelDef& level);
// The town round the lot and the sea beyond it: decoration outside the walls, with no collider.
void dress_surroundings(Engine& engine, Object& level, const LevelDef& def);
// An obstacle box of the level: wall, cone, parked car, ... A parked car is one of `cars`, in
// the box's size, picked and painted by `index`.
void dress_obstacle(Object& box, const BoxDef& def, int index, const std::vector<CarDef>& cars);
// The bay: its painted frame and the guide arrow over it.
void dress_bay(Engine& engine, Object& bay, const LevelDef& level);
// A showroom car: its body, from its class and size, in its factory paint, and four wheels.
void dress_car(Engine& engine, Object& car, Object& body, const CarDef& def);
// The showroom's floor.
void dress_showroom_floor(Object& floor);
// The curved wall with its light panels behind the showroom's stage (no collider).
void dress_showroom_backdrop(Object& backdrop);

}  // namespace bl

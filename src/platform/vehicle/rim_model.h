// A rim model: one entry of a car's rim list. Fitting rim k gives each wheel model a fresh child
// object named "Rim" (replacing the one it had) and hands it to `build`, which fills it with what
// makes the rim visible (mesh, material). `right_side` tells the builder which way to mirror.
#pragma once
#include <functional>
#include <string>

namespace bl {

class Object;

struct RimModel {
  std::string name;
  std::function<void(Object& rim, bool right_side)> build;
};

}  // namespace bl

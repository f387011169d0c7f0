// The scene tree as text, one line per object, depth first in the order the scene built them:
//
//   Canvas  active  [Canvas, RectLayout]
//     Canvas/MainPanel  active  [RectLayout, Image]
//       Canvas/MainPanel/PlayBtn  active  tag=Play  [RectLayout, Button]
//     Canvas/GaragePanel  inactive  [RectLayout]
//       Canvas/GaragePanel/BackBtn  hidden  [RectLayout, Button]
//
// "inactive": switched off itself; "hidden": switched on, but under an inactive object. A root
// kept alive across scene loads says "kept-alive". A second sibling of the same name is marked,
// since a path only ever reaches the first.
#pragma once
#include <iosfwd>

namespace bl {

class Engine;

void print_scene_tree(const Engine& engine, std::ostream& out);

}  // namespace bl

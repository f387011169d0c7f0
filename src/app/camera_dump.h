// What the cameras add to scripts:
//
//   dump "camera"   the main camera, or null when none is enabled:
//                   {"object": path, "position": [x, y, z], "forward": [x, y, z],
//                    "car": null | {"object": path, "centre": [x, y, z], "screen": [px, py],
//                                   "depth": d, "in_view": bool, "occluded": bool}}
//                   "car" is the player's car as this camera sees it: the middle of its body (the
//                   centre of the collider tagged "PlayerCol" when one shows, else the object
//                   tagged "Player") projected to screen pixels (origin bottom left), its depth
//                   along the camera's forward, whether it lies inside the view (in front of the
//                   camera and on screen), and whether something stands between: a ray from the
//                   camera to that centre meets anything but the car itself (things tagged
//                   "Ignore" and triggers are passed through).
//                   Lengths, pixels and directions are rounded to thousandths.
#pragma once

namespace bl {

void register_camera_script();

}  // namespace bl

// The generators behind the mesh library (mesh_library.h has the names and their parameters).
#pragma once
#include <string>

#include "platform/render/mesh_data.h"

namespace bl::meshgen {

// A car's body from its class, its details and its measurements (metres), in the unit box.
struct CarBodyParams {
  int car_class = 0;    // 0 hatch, 1 saloon, 2 coupe, 3 off-road, 4 super
  std::string details;  // letters, one a detail (mesh_library.h)
  float width = 1.9f, height = 1.45f, length = 4.4f;
  float wheel_base = 2.6f, wheel_radius = 0.32f;
  bool wheels = false;  // the tyres in the mesh itself: a parked car, whose wheels never turn
  bool far = false;     // the stand-in for far away: fewer faces, no fine lines, bevels cut square
};
MeshData car_body(const CarBodyParams& params);
MeshData van();
MeshData far_van();  // the van's stand-in far away
MeshData tyre(float radius, float width);
MeshData rim(int spokes, float radius, float width, bool right_side);

MeshData unit_box();
MeshData wall();
MeshData kerb();
MeshData pillar();
MeshData barrier();
MeshData bollard();
MeshData crate();
MeshData shelter();
MeshData stall();
MeshData cone();
MeshData bay_marker();
MeshData bay_lines(float width, float length);
MeshData lot(float width, float length);
// The harbour town round a lot of width x length metres, and the sea beyond its quay (town_mesh.cpp).
MeshData town(float width, float length);
MeshData sea(float width, float length);
MeshData guide_arrow();
MeshData showroom_floor();
MeshData showroom_backdrop();
MeshData picture_board();

}  // namespace bl::meshgen

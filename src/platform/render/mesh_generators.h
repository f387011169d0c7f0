// The generators behind the mesh library (mesh_library.h has the names and their parameters).
#pragma once
#include "platform/render/mesh_data.h"

namespace bl::meshgen {

// `far`: the bevels cut square, the stand-in for far away.
MeshData car_body(int car_class, int variant, bool far = false);
MeshData van();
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
MeshData guide_arrow();
MeshData showroom_floor();

}  // namespace bl::meshgen

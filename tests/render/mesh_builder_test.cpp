// The builder hands out each corner once where faces share it with the same look, and every
// triangle still faces out.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/mesh_builder.h"

namespace bl {
namespace {

TEST(MeshBuilder, FacesShareTheirCornersAndStillFaceOut) {
  MeshBuilder m;
  m.box(glm::vec3(0.f), glm::vec3(0.5f));
  m.surface.color = {1.f, 0.f, 0.f};
  m.box({2.f, 0.f, 0.f}, glm::vec3(0.5f));  // the same shape in another colour shares nothing with the first
  const MeshData mesh = m.finish();
  ASSERT_EQ(mesh.indices.size(), 2u * 36u);
  EXPECT_EQ(mesh.vertices.size(), 2u * 24u) << "four corners a face, each face's own normal";
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const glm::vec3 centre = a.position.x > 1.f ? glm::vec3(2.f, 0.f, 0.f) : glm::vec3(0.f);
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(n, (a.position + b.position + c.position) / 3.f - centre), 0.f) << "triangle " << i / 3;
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.color, c.color);
  }
  EXPECT_EQ(mesh.min, glm::vec3(-0.5f));
  EXPECT_EQ(mesh.max, glm::vec3(2.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace bl

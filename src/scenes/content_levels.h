// levels.json: the levels in order, each checked for what would make it unplayable: a bay too
// small for the largest car, an obstacle in the bay or on the start pose, a bay or start outside
// the lot. Reads the cars first (the largest footprint comes from cars.json).
#pragma once
#include <filesystem>

#include <glm/vec2.hpp>

#include "scenes/content.h"

namespace bl {

// Throws content_detail::ContentFault; called by load_content() only.
void read_levels(const std::filesystem::path& folder, GameContent& out);

// True when two rectangles on the ground (centre x/z, size width/length, yaw in degrees) overlap
// by more than touching.
bool footprints_overlap(glm::vec2 center_a, glm::vec2 size_a, float yaw_a, glm::vec2 center_b, glm::vec2 size_b,
                        float yaw_b);

}  // namespace bl

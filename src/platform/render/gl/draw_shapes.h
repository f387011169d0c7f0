// Filled shapes the interface and the adverts both draw with ImGui.
#pragma once
#include <imgui.h>

namespace bl {

// A five-pointed star centred on `c`, its points `r` from the centre, pointing up.
void draw_star(ImDrawList& l, ImVec2 c, float r, ImU32 col);

}  // namespace bl

// What a player would see on screen right now, as plain text: the panels that show, their labels,
// and their buttons in [brackets] ("locked" when a lock icon covers one). Only what lies on
// screen counts, so the sub-pages of a level strip that are slid away are left out.
#pragma once
#include <iosfwd>

namespace bl {

class Engine;

void describe_screen(const Engine& engine, std::ostream& out);

}  // namespace bl

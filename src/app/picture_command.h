// `bayline --import-picture FILE`: the player's own picture brought in from the command line (see
// garage/picture_import.h). Prints one line: what became of the picture. Exit 0 when it is the
// car's decal now, 1 when it was refused (nothing changed).
#pragma once

namespace bl {

struct CommandLine;

int run_import_picture(const CommandLine& line);

}  // namespace bl

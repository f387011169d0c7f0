// Splitting a script line into words: blanks separate words, a word in double quotes may hold
// blanks (\" and \\ write a quote and a backslash inside it), and a word starting with '#' begins
// a comment that runs to the end of the line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/script_registry.h"

namespace bl {

// False, with `error` set, for an unterminated quote, an unknown escape or a quote that does not
// stand at a word's edges.
bool split_script_line(std::string_view line, std::vector<ScriptWord>& out, std::string& error);

}  // namespace bl

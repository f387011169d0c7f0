// Wrapping a text to a width at its spaces only. A general wrapper also breaks after commas and
// full stops, which cuts a grouped number in two ("1," on one line, "000 coins" on the next);
// here a line breaks only where the text has a space, and a word wider than the width keeps a
// line of its own. Newlines in the text stay.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace bl {

// The width of a piece of text, in the units of `width`.
using TextMeasure = std::function<float(std::string_view)>;

// `out` is `text` with the spaces where lines break turned into newlines.
void wrap_at_spaces(std::string_view text, float width, const TextMeasure& measure, std::string& out);

}  // namespace bl

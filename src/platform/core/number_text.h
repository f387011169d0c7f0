// The number texts shown on labels: coin balances, prices, clocks and percentages.
//
// Each format has two forms: one that writes into a caller's string (cleared first; once the
// string has grown, a per-frame label update allocates nothing) and one that returns a new string.
//
//   "##,###"   format_grouped        digits grouped by thousands with the culture's separator;
//                                    -1234 gives "-1,234"; 0 gives "0" (the pattern itself would
//                                    write nothing, which left an empty coin count and a free
//                                    rim's "Cost : " with no price after it)
//   "##,### "  format_grouped_space  the same followed by one space; 0 gives "0 "
//   "0#", "00" format_two_digits     at least two digits: 5 gives "05", 123 gives "123"; a
//                                    fractional value is first rounded as "F0" does
//   "F0"       format_fixed0         no decimals, rounded half away from zero: 2.5 gives "3",
//                                    -2.5 gives "-3"
//
// A value that rounds to zero is written without a sign ("0", "00", not "-0"): a minus before a
// zero on a clock or a percentage is noise to the player. NaN and the infinities are written
// "NaN", "Infinity" and "-Infinity".
#pragma once
#include <string>
#include <string_view>

namespace bl {

// Process-wide; the invariant culture groups with a comma. Main thread only.
struct NumberCulture {
  std::string group_separator = ",";  // UTF-8, e.g. "." or "\u202F" (narrow no-break space)
};

const NumberCulture& number_culture();
void set_number_culture(NumberCulture culture);

void format_grouped(std::string& out, long long value);
void format_grouped_space(std::string& out, long long value);
void format_two_digits(std::string& out, long long value);
void format_two_digits(std::string& out, double value);
void format_fixed0(std::string& out, double value);

// Overloads for int so that an int argument is not ambiguous between long long and double.
inline void format_two_digits(std::string& out, int value) { format_two_digits(out, static_cast<long long>(value)); }

std::string format_grouped(long long value);
std::string format_grouped_space(long long value);
std::string format_two_digits(long long value);
std::string format_two_digits(double value);
inline std::string format_two_digits(int value) { return format_two_digits(static_cast<long long>(value)); }
std::string format_fixed0(double value);

}  // namespace bl

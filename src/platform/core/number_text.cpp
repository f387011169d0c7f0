#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace bl {
namespace {

NumberCulture g_culture;

// Magnitude of a signed value, without overflow for the most negative one.
unsigned long long magnitude(long long value) {
  return value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

std::string_view decimal(char (&buf)[24], unsigned long long value) {
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string_view(buf, size_t(result.ptr - buf));
}

// "NaN", "Infinity", "-Infinity"; false for a finite value.
bool write_special(std::string& out, double value) {
  if (std::isnan(value)) {
    out.append("NaN");
    return true;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-Infinity" : "Infinity");
    return true;
  }
  return false;
}

// A finite double that is already a whole number, e.g. from std::round. Doubles beyond the range
// of long long are written with all their digits.
void write_whole(std::string& out, double whole, size_t min_digits) {
  if (whole == 0) {  // also -0.0: no sign before a zero
    out.append(min_digits, '0');
    return;
  }
  if (std::fabs(whole) < 9.2e18) {
    const long long value = static_cast<long long>(whole);
    if (value < 0) out.push_back('-');
    char buf[24];
    const std::string_view digits = decimal(buf, magnitude(value));
    if (digits.size() < min_digits) out.append(min_digits - digits.size(), '0');
    out.append(digits);
    return;
  }
  char buf[320];  // the largest double has 309 digits
  const auto result = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  out.append(buf, result.ptr);
}

}  // namespace

const NumberCulture& number_culture() { return g_culture; }

void set_number_culture(NumberCulture culture) { g_culture = std::move(culture); }

void format_grouped(std::string& out, long long value) {
  out.clear();
  if (value < 0) out.push_back('-');
  char buf[24];
  const std::string_view digits = decimal(buf, magnitude(value));
  const std::string& separator = g_culture.group_separator;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.append(separator);
    out.push_back(digits[i]);
  }
}

void format_grouped_space(std::string& out, long long value) {
  format_grouped(out, value);
  out.push_back(' ');
}

void format_two_digits(std::string& out, long long value) {
  out.clear();
  if (value < 0) out.push_back('-');
  char buf[24];
  const std::string_view digits = decimal(buf, magnitude(value));
  if (digits.size() < 2) out.push_back('0');
  out.append(digits);
}

// std::round is exact and rounds halves away from zero: 2.5 -> 3, -2.5 -> -3, 0.49999999999999994 -> 0.
void format_two_digits(std::string& out, double value) {
  out.clear();
  if (!write_special(out, value)) write_whole(out, std::round(value), 2);
}

void format_fixed0(std::string& out, double value) {
  out.clear();
  if (!write_special(out, value)) write_whole(out, std::round(value), 1);
}

std::string format_grouped(long long value) {
  std::string out;
  format_grouped(out, value);
  return out;
}

std::string format_grouped_space(long long value) {
  std::string out;
  format_grouped_space(out, value);
  return out;
}

std::string format_two_digits(long long value) {
  std::string out;
  format_two_digits(out, value);
  return out;
}

std::string format_two_digits(double value) {
  std::string out;
  format_two_digits(out, value);
  return out;
}

std::string format_fixed0(double value) {
  std::string out;
  format_fixed0(out, value);
  return out;
}

}  // namespace bl

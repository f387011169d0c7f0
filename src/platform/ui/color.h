// Colour: red, green, blue and alpha in 0..1.
#pragma once

namespace bl {

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};

}  // namespace bl

// How the dump sections write measured numbers: rounded to thousandths, so that a dump compares
// equal across runs and machines whose last float bits differ.
#pragma once
#include <cmath>

namespace bl {

inline double thousandths(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

}  // namespace bl

// Random integers for the game: seedable so that a headless run can be reproduced.
#pragma once
#include <cstdint>
#include <random>

namespace bl {

class Random {
 public:
  explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
  void seed(std::uint64_t seed) { gen_.seed(seed); }
  // An integer in [min, max); `min` when the range is empty.
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  float range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(gen_); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace bl

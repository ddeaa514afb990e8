#pragma once

#include <cstdint>
#include <random>

namespace airport {

// The game's one source of random numbers, seeded so that a headless run repeats exactly.
class Random {
public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in the closed range [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(std::uniform_int_distribution<std::uint32_t>(0, span - 1)(engine_)));
  }
  // Uniform in the closed range [0, 1].
  float Value() { return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max())); }

private:
  std::mt19937 engine_;
};

}  // namespace airport

#pragma once
// A seedable pseudo-random generator (xoshiro128**), the same sequence for a seed on every machine.
// The world's shared generator is what game code draws from; tests seed or replace it.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { SetSeed(seed); }
  void SetSeed(std::uint64_t seed);

  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  std::uint32_t NextUInt();

  // The shared generator of the current world.
  static Random& Shared();

 private:
  std::uint32_t s_[4];
};

}  // namespace engine

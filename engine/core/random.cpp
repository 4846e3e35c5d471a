/*
 * Generates repeatable pseudo-random numbers from four 32-bit state words. SetSeed fills them,
 * NextUInt advances them, and both Range overloads draw through it, so the order of calls
 * determines the results.
 */
#include "engine/core/random.hpp"

#include "engine/core/world.hpp"

namespace engine {

namespace {
// Advances x by reference, so consecutive calls in SetSeed give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would only ever produce zeros.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextUInt() {
  std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns early without consuming a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the span of two ints can exceed the int range.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw unbiased.
  std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t v;
  do {
    // For a span of 6 the limit is 4294967292, so the top four values are redrawn.
    v = NextUInt();
  } while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Dividing by the largest 32-bit value makes both ends reachable.
  double unit = static_cast<double>(NextUInt()) / 4294967295.0;
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

Random& Random::Shared() { return World::Current().Rng(); }

}  // namespace engine

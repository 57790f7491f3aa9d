/*
 * Draws every random number from one process-wide generator, so a seed or a restored state fixes
 * all later results, provided the calls come in the same order. The integer and float functions
 * each scale one 32-bit draw.
 */
#include "platform/random/Random.h"

namespace platform {

namespace {
// PCG32 (O'Neill): small state, good statistics, trivially portable.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;

  std::uint32_t next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask matters when `rot` is 0: a shift by 32 would be undefined, while (32 - 0) & 31
    // gives 0 and the value passes unrotated.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void seed(std::uint64_t s) {
    state = 0;
    // The increment must be odd for the full period; seed 5 gives 11.
    inc = (s << 1u) | 1u;
    next();
    state += 0x853c49e6748fea9bULL ^ s;
    next();
  }
};

Pcg32& generator() {
  static Pcg32 g;
  return g;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  generator().seed(seed);
}

Random::State Random::GetState() {
  return State{generator().state, generator().inc};
}

void Random::SetState(const State& s) {
  generator().state = s.state;
  generator().inc = s.inc | 1u;
}

std::uint32_t Random::nextBits() {
  return generator().next();
}

int Random::Range(int min, int max) {
  // An empty range consumes no draw, so the sequence does not advance.
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Keeps the high half of the product, which is always below `span`: for Range(1, 7), a draw of
  // 2147483648 gives 3, so the result is 4.
  const std::uint64_t pick = (static_cast<std::uint64_t>(nextBits()) * span) >> 32u;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::value() {
  return static_cast<float>(static_cast<double>(nextBits()) / 4294967295.0);
}

float Random::Range(float min, float max) {
  const double t = static_cast<double>(nextBits()) / 4294967295.0;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

}  // namespace platform

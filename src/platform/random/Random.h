#pragma once

#include <cstdint>

namespace platform {

/// The engine's one random generator. Its own algorithm (not the standard library's distributions), so a
/// seed gives the same run on every platform.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// Integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float value();

  [[nodiscard]] static std::uint32_t nextBits();
};

}  // namespace platform

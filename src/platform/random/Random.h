#pragma once

#include <cstdint>

namespace platform {

/// The engine's one random generator. Its own algorithm (not the standard library's distributions), so a
/// seed gives the same run on every platform.
class Random {
 public:
  /// The generator's whole state: a run that starts from it draws the same numbers again.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  static void InitState(std::uint64_t seed);
  [[nodiscard]] static State GetState();
  /// Restores a state from GetState(); the increment is forced odd, as the generator needs it.
  static void SetState(const State& state);
  /// Integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float value();

  [[nodiscard]] static std::uint32_t nextBits();
};

}  // namespace platform

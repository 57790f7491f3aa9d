#pragma once

#include <string>

namespace platform {

/// A snapshot of one state as an animator plays it. An empty snapshot (no state) matches no name.
struct AnimatorStateInfo {
  std::string name;
  /// Seconds played divided by the clip length; keeps growing past 1 (whole loops for looping states).
  float normalizedTime = 0.0f;
  /// Clip length in seconds.
  float length = 0.0f;
  bool loop = false;

  [[nodiscard]] bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace platform

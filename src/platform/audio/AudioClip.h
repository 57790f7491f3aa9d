#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A sound held in memory: mono float samples in −1..1 at a sample rate.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  /// Length in seconds (0 for an empty clip or a bad sample rate).
  [[nodiscard]] float length() const noexcept {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace platform

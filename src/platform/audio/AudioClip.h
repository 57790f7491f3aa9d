#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A sound held in memory: mono float samples in −1..1 at a sample rate. A clip may also be made on
/// first use (Deferred): its length is known at once, its samples only when a device first asks.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  /// The samples of a clip made at once; empty for a deferred clip (read data() instead).
  std::vector<float> samples;

  /// A clip of `frames` samples that `render` makes the first time data() is called, so a silent or
  /// headless run never pays for it.
  [[nodiscard]] static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate,
                                                                 std::size_t frames,
                                                                 std::function<std::vector<float>()> render);

  /// The samples, made now if the clip is deferred and this is the first call.
  [[nodiscard]] const std::vector<float>& data() const;
  /// Samples in the clip, made or not.
  [[nodiscard]] std::size_t frameCount() const noexcept {
    return render_ || made_ ? frames_ : samples.size();
  }
  /// Length in seconds (0 for an empty clip or a bad sample rate).
  [[nodiscard]] float length() const noexcept {
    return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
  }

 private:
  std::size_t frames_ = 0;
  mutable std::function<std::vector<float>()> render_;
  mutable std::vector<float> madeSamples_;
  mutable bool made_ = false;
};

}  // namespace platform

#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// One key of a track: a value at a time in seconds from the start of the state's clip.
template <class T>
struct Keyframe {
  float time = 0.0f;
  T value{};
};

/// Keys sorted by time, sampled with linear interpolation (spherical for rotations). Before the first key
/// the first value holds, after the last key the last value holds.
template <class T>
class KeyframeTrack {
 public:
  KeyframeTrack() = default;
  explicit KeyframeTrack(std::vector<Keyframe<T>> keys) : keys_(std::move(keys)) {}

  [[nodiscard]] bool empty() const noexcept { return keys_.empty(); }
  [[nodiscard]] const std::vector<Keyframe<T>>& keys() const noexcept { return keys_; }

  /// Value at `time` seconds. Requires a non-empty track.
  [[nodiscard]] T Sample(float time) const {
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe<T>& k) { return t < k.time; });
    auto before = after - 1;
    const float span = after->time - before->time;
    const float w = span > 0.0f ? (time - before->time) / span : 1.0f;
    return Interpolate(before->value, after->value, w);
  }

  /// Linear for vectors; shortest-path spherical for rotations.
  [[nodiscard]] static T Interpolate(const T& a, const T& b, float w) {
    if constexpr (std::is_same_v<T, Quaternion>) {
      return glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, w);
    } else {
      return a + (b - a) * w;
    }
  }

 private:
  std::vector<Keyframe<T>> keys_;
};

using Vector3Track = KeyframeTrack<Vector3>;
using QuaternionTrack = KeyframeTrack<Quaternion>;

}  // namespace platform

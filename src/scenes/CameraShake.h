#pragma once

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/math/Math.h"

/// The game cameras' controller: "Idle" until the bool "Golpe" (a hit) is set, then the short keyframed
/// shake "CameraShakeAnim" around the camera's resting place, then back. The way into the shake fades
/// over a few frames, so the cannon sees it begin and clears "Golpe": each hit shakes once.
class CameraShake {
 public:
  static constexpr const char* kName = "CameraShake";
  static constexpr float kLength = 0.3f;
  static constexpr float kFadeIn = 0.05f;

  /// A controller for a camera resting at local position `rest`.
  [[nodiscard]] static std::shared_ptr<const platform::AnimatorController> Build(
      const platform::Vector3& rest);
};

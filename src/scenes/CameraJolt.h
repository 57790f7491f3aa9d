#pragma once

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

/// How a shaking game camera is drawn. The game's shake ("CameraShake") moves the camera a third of a
/// unit from 25 units away: a few pixels on a phone, gone in a blink. The picture makes the same jolt
/// larger and tilts with it; the game's camera itself, and so everything it sees, stays as the game left it.
class CameraJolt {
 public:
  /// The drawn displacement from rest, as a multiple of the game's.
  static constexpr float kGain = 2.5f;
  /// Degrees of roll per unit of sideways displacement (the game's, before the gain).
  static constexpr float kRollPerUnit = 3.0f;

  /// The view to draw for `camera`, given where its transform puts it: unchanged unless the camera
  /// plays the shake and is away from where it rests.
  static void Apply(const platform::GameObject& camera, platform::Vector3& position,
                    platform::Quaternion& rotation);
};

#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {
class Rigidbody;
}  // namespace platform

/// The boss's homing rocket: turns towards the cannon until its heading is 55 degrees off its launch
/// heading, then flies straight and speeds up. Two hits from the cannon's bullets end it, and so does
/// leaving every camera's view.
class Rocket : public platform::Component {
 public:
  /// Speed factor, set on the template.
  float speed = 0.0f;
  /// Own body, taken again each physics step.
  platform::Ref<platform::Rigidbody> rocketRb;
  /// The cannon's body, looked up each physics step.
  platform::Ref<platform::Rigidbody> canonRb;
  /// Rotation at launch.
  platform::Quaternion originAngle{platform::kIdentity};
  /// Speed multiplier of the straight phase; grows by 0.2 a step there and never resets.
  float acceleration = 4.0f;
  /// Hits taken from the cannon's bullets.
  int shooted = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnBecameInvisible() override;
};

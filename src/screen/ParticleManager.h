#pragma once

#include "platform/core/Component.h"

/// On the short-lived effects (muzzle flash, coin splash, explosion): removes the copy once a little over
/// 2 seconds of game time have passed since it started. Paused time does not count.
class ParticleManager : public platform::Component {
 public:
  /// Game time when the component started, and in the latest frame.
  float time1 = 0.0f;
  float time2 = 0.0f;

  void Start() override;
  void Update() override;

  /// One clean-up check; only the three effect copies ever expire.
  void Timer();
};

#pragma once

namespace platform {

/// The frame clock as components see it. Scaled values follow the global time scale.
class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  /// Scaled game time since start, in seconds.
  [[nodiscard]] static float time();
  /// This frame's scaled step (capped); inside FixedUpdate, the fixed step.
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float fixedDeltaTime() { return kFixedStep; }
  [[nodiscard]] static float timeScale();
  static void setTimeScale(float scale);
  [[nodiscard]] static int frameCount();
  /// Unscaled seconds since the engine started.
  [[nodiscard]] static float realtimeSinceStartup();
};

/// The clock's state, owned by the engine.
struct TimeState {
  double time = 0.0;
  double realtime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};

}  // namespace platform

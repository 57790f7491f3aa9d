#pragma once

#include "platform/core/Component.h"

/// A first-run hint over the run's screen (where the stick, FUEGO and the pause button are). It lets every
/// press through and hides itself after a few seconds, or at once when the player first touches the
/// screen, steers or fires. The front end shows it only on the first run.
class ControlsHint : public platform::Component {
 public:
  static constexpr float kSeconds = 7.0f;

  void Update() override;

 private:
  float shown_ = 0.0f;
};

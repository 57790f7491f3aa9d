#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// A first-run hint over the run's screen (where the stick, FUEGO and the pause button are). It lets every
/// press through and hides itself after a few seconds, or at once when the player first touches the
/// screen, steers or fires. The front end shows it only on the first run, worded for the player's
/// device: the touches on a touch screen, the keys on a desktop without one.
class ControlsHint : public platform::Component {
 public:
  static constexpr float kSeconds = 7.0f;
  enum class Device : std::uint8_t { Touch, Keys };

  platform::Ref<platform::Text> move;
  platform::Ref<platform::Text> fire;
  platform::Ref<platform::Text> pause;

  /// Words the three notes for `device`.
  void ShowFor(Device device);
  void Update() override;

 private:
  float shown_ = 0.0f;
};

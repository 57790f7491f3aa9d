#pragma once

#include "platform/core/Component.h"

/// The on-screen fire button: held from a press until its release or the next shot.
class JoyButton : public platform::Component {
 public:
  /// Pressed; every shot clears it, so one press gives at most one shot.
  bool pulsado = false;

  void OnPointerDown(platform::PointerEvent& event) override;
  void OnPointerUp(platform::PointerEvent& event) override;
};

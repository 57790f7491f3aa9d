#pragma once

#include "platform/core/Component.h"

/// The touch area around the joystick: logs where each press lands.
class JoystickAppear : public platform::Component {
 public:
  /// Set while a press is held.
  bool creado = false;
  platform::Ref<platform::GameObject> joy;

  void OnPointerDown(platform::PointerEvent& event) override;
  void OnPointerUp(platform::PointerEvent& event) override;
};

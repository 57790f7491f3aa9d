#pragma once

#include "platform/core/Component.h"

/// Keeps a UI object's transform at the world point just in front of the main camera where the object
/// shows on the screen, so effects spawned "at" an icon (the coin splash) burst over that icon.
class ScreenAnchor : public platform::Component {
 public:
  /// How far in front of the camera the point lies.
  float depth = 6.0f;

  void LateUpdate() override;
};

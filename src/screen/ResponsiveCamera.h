#pragma once

#include "platform/core/Component.h"

namespace platform {
class Camera;
}

/// Switches between a portrait and a landscape camera, with their sound listeners, by the screen's
/// orientation, every frame.
class ResponsiveCamera : public platform::Component {
 public:
  platform::Ref<platform::Camera> PortraitCamera;
  platform::Ref<platform::Camera> LandscapeCamera;

  void Update() override;
};

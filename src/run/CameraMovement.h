#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

/// The old camera follow: pushes rbCam 30 units back along z at every physics step. The game's scenes
/// carry their cameras on the limits body instead.
class CameraMovement : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> rbl;
  platform::Ref<platform::Rigidbody> rbCam;

  void Start() override;
  void FixedUpdate() override;
};

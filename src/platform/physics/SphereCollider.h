#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A sphere around `center`; its radius grows with the largest axis of the object's world scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  [[nodiscard]] Bounds bounds() const override;
};

}  // namespace platform

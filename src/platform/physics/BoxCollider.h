#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box of full size `size` around `center`, in the object's local space.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};

  [[nodiscard]] Bounds bounds() const override;
};

}  // namespace platform

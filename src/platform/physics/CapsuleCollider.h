#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A capsule around `center` along a local axis: `height` is the full length including both caps. The
/// height scales with the object's scale on that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  /// Local axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction = 1;

  [[nodiscard]] Bounds bounds() const override;
};

}  // namespace platform

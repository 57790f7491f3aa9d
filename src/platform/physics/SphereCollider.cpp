/*
 * Computes a world-space box that encloses the scaled sphere.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform {

Bounds SphereCollider::bounds() const {
  const Vector3 s = glm::abs(transform().lossyScale());
  // abs keeps mirrored scales positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
  const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
  Bounds b;
  b.center = transform().TransformPoint(center);
  b.extents = Vector3(r);
  return b;
}

}  // namespace platform

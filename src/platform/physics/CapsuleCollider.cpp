#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Transform.h"

namespace platform {

Bounds CapsuleCollider::bounds() const {
  const int axis = std::clamp(direction, 0, 2);
  const Vector3 s = glm::abs(transform().lossyScale());
  const float r = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float halfHeight = std::abs(height) * 0.5f * s[axis];
  // The capsule is the set of points within r of a segment; a height under two radii leaves a sphere.
  const float halfSegment = std::max(0.0f, halfHeight - r);
  Vector3 localAxis(0.0f);
  localAxis[axis] = 1.0f;
  const Vector3 worldAxis = transform().rotation() * localAxis;
  Bounds b;
  b.center = transform().TransformPoint(center);
  b.extents = glm::abs(worldAxis) * halfSegment + Vector3(r);
  return b;
}

}  // namespace platform

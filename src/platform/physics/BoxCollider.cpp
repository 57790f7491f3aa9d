#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/Transform.h"

namespace platform {

Bounds BoxCollider::bounds() const {
  const Matrix4 m = transform().localToWorldMatrix();
  const Vector3 half = glm::abs(size) * 0.5f;
  // Each world axis of the box reaches as far as the three rotated, scaled half-edges add up to.
  const glm::mat3 a(glm::abs(Vector3(m[0])), glm::abs(Vector3(m[1])), glm::abs(Vector3(m[2])));
  Bounds b;
  b.center = Vector3(m * Vector4(center, 1.0f));
  b.extents = a * half;
  return b;
}

}  // namespace platform

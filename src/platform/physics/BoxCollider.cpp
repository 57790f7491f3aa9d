#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

Bounds BoxCollider::bounds() const {
  const Affine& m = transform().worldAffine();
  // Each world axis of the box reaches as far as its three rotated, scaled half-edges add up to.
  const glm::mat3 reach(glm::abs(m.linear[0]), glm::abs(m.linear[1]), glm::abs(m.linear[2]));
  Bounds b;
  b.center = m.linear * center + m.translation;
  b.extents = reach * (glm::abs(size) * 0.5f);
  return b;
}

}  // namespace platform

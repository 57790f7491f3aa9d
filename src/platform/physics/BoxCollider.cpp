#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/Transform.h"

namespace platform {

namespace {

// Local-to-world as a 3×3 linear part and an offset: cheaper than composing 4×4 matrices per step.
struct Affine {
  glm::mat3 linear;
  Vector3 offset;
};

Affine localAffine(const Transform& t) {
  glm::mat3 m = glm::mat3_cast(t.localRotation());
  const Vector3& s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  return {m, t.localPosition()};
}

Affine worldAffine(const Transform& t) {
  Affine world = localAffine(t);
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    const Affine up = localAffine(*p);
    world = {up.linear * world.linear, up.linear * world.offset + up.offset};
  }
  return world;
}

}  // namespace

Bounds BoxCollider::bounds() const {
  const Affine m = worldAffine(transform());
  // Each world axis of the box reaches as far as its three rotated, scaled half-edges add up to.
  const glm::mat3 reach(glm::abs(m.linear[0]), glm::abs(m.linear[1]), glm::abs(m.linear[2]));
  Bounds b;
  b.center = m.linear * center + m.offset;
  b.extents = reach * (glm::abs(size) * 0.5f);
  return b;
}

}  // namespace platform

#pragma once

#include "platform/math/Math.h"

namespace platform {

/// A 3×3 linear part and a translation: what bounds need of a local-to-world matrix, at half the cost of
/// composing 4×4 matrices.
struct Affine {
  glm::mat3 linear{1.0f};
  Vector3 translation{0.0f};

  /// Translation, rotation and scale in one.
  [[nodiscard]] static Affine Trs(const Vector3& t, const Quaternion& q, const Vector3& s) {
    glm::mat3 m = q == kIdentity ? glm::mat3(1.0f) : glm::mat3_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    return {m, t};
  }

  friend Affine operator*(const Affine& a, const Affine& b) {
    return {a.linear * b.linear, a.linear * b.translation + a.translation};
  }
};

}  // namespace platform

#pragma once

#include <cmath>

#include "platform/math/Math.h"

namespace platform {

/// An axis-aligned box: its centre and its half-size on each axis. Touching boxes intersect.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  [[nodiscard]] static Bounds FromMinMax(const Vector3& min, const Vector3& max) noexcept {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  [[nodiscard]] static Bounds FromCenterSize(const Vector3& center, const Vector3& size) noexcept {
    return {center, size * 0.5f};
  }

  [[nodiscard]] Vector3 min() const noexcept { return center - extents; }
  [[nodiscard]] Vector3 max() const noexcept { return center + extents; }
  [[nodiscard]] Vector3 size() const noexcept { return extents * 2.0f; }

  [[nodiscard]] bool Contains(const Vector3& p) const noexcept {
    const Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
  }
  [[nodiscard]] bool Intersects(const Bounds& o) const noexcept {
    const Vector3 d = o.center - center;
    const Vector3 reach = extents + o.extents;
    return std::fabs(d.x) <= reach.x && std::fabs(d.y) <= reach.y && std::fabs(d.z) <= reach.z;
  }
  /// Grows the box to hold p.
  void Encapsulate(const Vector3& p) noexcept { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) noexcept {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }

  /// The axis-aligned box around this box moved by an affine matrix (rotation, scale, translation).
  [[nodiscard]] Bounds Transformed(const Matrix4& m) const noexcept {
    const Vector3 c = Vector3(m * Vector4(center, 1.0f));
    // Each world half-size is the sum of the absolute contributions of the three local half-sizes.
    const Vector3 e = glm::abs(Vector3(m[0])) * extents.x + glm::abs(Vector3(m[1])) * extents.y +
                      glm::abs(Vector3(m[2])) * extents.z;
    return {c, e};
  }

  friend bool operator==(const Bounds& a, const Bounds& b) noexcept {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace platform

#pragma once

#include <glm/common.hpp>

#include "platform/math/Math.h"

namespace platform {

/// An axis-aligned box in world space, as centre and half-size.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Bounds() = default;
  /// `size` is the full width, height and depth.
  Bounds(const Vector3& boxCenter, const Vector3& size) : center(boxCenter), extents(size * 0.5f) {}

  [[nodiscard]] static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return Bounds((min + max) * 0.5f, max - min);
  }

  [[nodiscard]] Vector3 min() const noexcept { return center - extents; }
  [[nodiscard]] Vector3 max() const noexcept { return center + extents; }
  [[nodiscard]] Vector3 size() const noexcept { return extents * 2.0f; }

  /// Boxes that only touch count as intersecting.
  [[nodiscard]] bool Intersects(const Bounds& other) const noexcept {
    const Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  /// Points on the surface count as inside.
  [[nodiscard]] bool Contains(const Vector3& point) const noexcept {
    const Vector3 a0 = min(), a1 = max();
    return a0.x <= point.x && point.x <= a1.x && a0.y <= point.y && point.y <= a1.y && a0.z <= point.z &&
           point.z <= a1.z;
  }
  /// Grows the box to hold `point`.
  void Encapsulate(const Vector3& point) noexcept {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
  }
  void Encapsulate(const Bounds& other) noexcept {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
};

}  // namespace platform

#pragma once

#include <array>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace platform {

/// The six planes of a view volume, normals pointing inwards, distances in world units.
class Frustum {
 public:
  /// A plane n·p + d = 0; points with n·p + d ≥ 0 lie on its inner side.
  struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    [[nodiscard]] float GetDistanceToPoint(const Vector3& p) const noexcept {
      return Dot(normal, p) + distance;
    }
  };
  enum Side { Left, Right, Bottom, Top, Near, Far };

  /// A frustum that holds nothing.
  Frustum() noexcept;
  /// The planes of a GL-style view-projection matrix (clip volume −w ≤ x, y, z ≤ w).
  [[nodiscard]] static Frustum FromViewProjection(const Matrix4& viewProjection) noexcept;

  [[nodiscard]] const std::array<Plane, 6>& planes() const noexcept { return planes_; }
  [[nodiscard]] bool isEmpty() const noexcept { return empty_; }

  /// True if the point lies inside or on every plane.
  [[nodiscard]] bool Contains(const Vector3& p) const noexcept;
  /// The box against each plane: false only if the whole box lies outside one of them, so a box that
  /// passes near a corner of the volume may count as inside.
  [[nodiscard]] bool Intersects(const Bounds& box) const noexcept;

 private:
  std::array<Plane, 6> planes_{};
  bool empty_ = true;
};

}  // namespace platform

#pragma once

#include <array>
#include <cmath>
#include <limits>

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

  /// A box's standing against the volume: `clearance` is how far the box's worst plane test is from
  /// changing its answer (an answer of false is kept while the planes move less than that).
  struct BoxTest {
    bool intersects;
    float clearance;
  };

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
  [[nodiscard]] bool Intersects(const Bounds& box) const noexcept {
    if (empty_) return false;
    for (size_t i = 0; i < 6; ++i) {
      if (planeTest(i, box) < 0.0f) return false;
    }
    return true;
  }
  /// Intersects with, beside the answer, how far the plane tests are from changing it: for a box outside,
  /// how far outside the first plane that shuts it out is; for one inside, the least reach of the box
  /// past any plane (a test that cannot be read gives no clearance).
  [[nodiscard]] BoxTest Test(const Bounds& box) const noexcept {
    if (empty_) return {false, 0.0f};
    float least = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < 6; ++i) {
      const float t = planeTest(i, box);
      if (t < 0.0f) return {false, -t};
      least = t < least ? t : least;
      if (std::isnan(t)) least = 0.0f;
    }
    return {true, least};
  }

 private:
  /// The box's far corner towards the plane's inner side, as a signed distance: its centre's distance
  /// plus the extents projected onto the normal (|n| kept per plane, not worked out per box).
  [[nodiscard]] float planeTest(size_t i, const Bounds& box) const noexcept {
    const Vector3& a = absNormals_[i];
    const float reach = a.x * box.extents.x + a.y * box.extents.y + a.z * box.extents.z;
    return planes_[i].GetDistanceToPoint(box.center) + reach;
  }

  std::array<Plane, 6> planes_{};
  std::array<Vector3, 6> absNormals_{};
  bool empty_ = true;
};

}  // namespace platform

#include "platform/camera/Frustum.h"

namespace platform {

Frustum::Frustum() noexcept {
  // Two opposite planes that no point satisfies at once keep an empty frustum honest even if someone
  // reads the planes directly.
  planes_[Left] = {Vector3(1, 0, 0), -1.0f};
  planes_[Right] = {Vector3(-1, 0, 0), -1.0f};
  for (size_t i = 0; i < 6; ++i) absNormals_[i] = glm::abs(planes_[i].normal);
}

Frustum Frustum::FromViewProjection(const Matrix4& m) noexcept {
  // Rows of the matrix (glm is column-major: m[col][row]).
  const auto row = [&m](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (size_t i = 0; i < 6; ++i) {
    const Vector3 n(raw[i]);
    const float len = glm::length(n);
    if (!(len > 0.0f) || !std::isfinite(len) || !std::isfinite(raw[i].w)) return Frustum();
    f.planes_[i] = {n / len, raw[i].w / len};
    f.absNormals_[i] = glm::abs(f.planes_[i].normal);
  }
  f.empty_ = false;
  return f;
}

bool Frustum::Contains(const Vector3& p) const noexcept {
  if (empty_) return false;
  for (const Plane& plane : planes_) {
    if (plane.GetDistanceToPoint(p) < 0.0f) return false;
  }
  return true;
}

}  // namespace platform

#include "platform/math/Math.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Euler(float x, float y, float z) {
  const Quaternion qy = glm::angleAxis(y * kDegToRad, Vector3(0, 1, 0));
  const Quaternion qx = glm::angleAxis(x * kDegToRad, Vector3(1, 0, 0));
  const Quaternion qz = glm::angleAxis(z * kDegToRad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& input) {
  // R = Ry * Rx * Rz: m[2][1] (row 2, col 1) carries -sin(x) up to sign; read the angles back from the
  // rotated basis so that the inverse is exact for every input.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(SanitizeRotation(input)));
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.9999995f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn into y.
    x = sx > 0 ? 1.5707963267948966f : -1.5707963267948966f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quaternion SanitizeRotation(const Quaternion& q) {
  if (q.w == 0.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return kIdentity;
  return q;
}

Vector3 Normalize(const Vector3& v) {
  const float len = glm::length(v);
  if (len < 1e-5f) return Vector3(0.0f);
  return v / len;
}

}  // namespace platform

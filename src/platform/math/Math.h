#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Rotation from Euler angles in degrees, applied z first, then x, then y.
[[nodiscard]] Quaternion Euler(float x, float y, float z);
[[nodiscard]] inline Quaternion Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

/// Euler angles in degrees of a rotation, each in [0, 360).
[[nodiscard]] Vector3 ToEuler(const Quaternion& q);

/// A rotation whose four components are all zero counts as no rotation.
[[nodiscard]] Quaternion SanitizeRotation(const Quaternion& q);

inline const Quaternion kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

[[nodiscard]] Vector3 Normalize(const Vector3& v);
[[nodiscard]] inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return glm::cross(a, b);
}
[[nodiscard]] inline float Dot(const Vector3& a, const Vector3& b) {
  return glm::dot(a, b);
}

}  // namespace platform

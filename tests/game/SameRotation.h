#pragma once

#include <cmath>

#include "platform/math/Math.h"

/// Whether two unit quaternions are the same turn (q and -q are), to float precision.
inline bool SameRotation(const platform::Quaternion& a, const platform::Quaternion& b) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f;
}

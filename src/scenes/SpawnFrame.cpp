/*
 * Keeps the inverse of the spawn turn and applies it to points, box sizes and rotations, so the
 * two cancel when a copy is spawned.
 */
#include "scenes/SpawnFrame.h"

#include <cmath>

using namespace platform;

SpawnFrame::SpawnFrame(const Vector3& spawnEulerDegrees) : inverse_(glm::inverse(Euler(spawnEulerDegrees))) {}

Vector3 SpawnFrame::Offset(const Vector3& world) const {
  return inverse_ * world;
}

Vector3 SpawnFrame::Size(const Vector3& worldSize) const {
  // Each local axis takes the world extent it is turned onto.
  const glm::mat3 m = glm::mat3_cast(inverse_);
  Vector3 local(0.0f);
  for (int row = 0; row < 3; ++row) {
    // glm indexes the column first. For -90 degrees about x, {1, 2, 3} becomes {1, 3, 2}; fabs
    // keeps extents positive.
    for (int col = 0; col < 3; ++col) local[row] += std::fabs(m[col][row]) * worldSize[col];
  }
  return local;
}

Quaternion SpawnFrame::Rotation(const Vector3& worldEulerDegrees) const {
  return inverse_ * Euler(worldEulerDegrees);
}

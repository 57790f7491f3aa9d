#pragma once

#include "platform/math/Math.h"

/// The turn a template's copies are given when they are spawned (the spawners use fixed rotations per
/// kind). Parts of the template are described along the world axes and converted here to the root's own
/// axes, so a drill turned on its side still stands its volume upright and its body along the track.
class SpawnFrame {
 public:
  /// No turn: the template's axes are the world's.
  SpawnFrame() = default;
  /// Copies are spawned turned by these Euler angles in degrees.
  explicit SpawnFrame(const platform::Vector3& spawnEulerDegrees);

  /// A point given relative to the root along the world axes, in the root's own axes.
  [[nodiscard]] platform::Vector3 Offset(const platform::Vector3& world) const;
  /// The local size of a box whose world size (after the turn) should be `worldSize`. Exact for turns by
  /// multiples of 90 degrees, which is what every spawner uses.
  [[nodiscard]] platform::Vector3 Size(const platform::Vector3& worldSize) const;
  /// The local rotation that shows a part turned by `worldEulerDegrees` in the world.
  [[nodiscard]] platform::Quaternion Rotation(const platform::Vector3& worldEulerDegrees = {}) const;

 private:
  platform::Quaternion inverse_{platform::kIdentity};
};

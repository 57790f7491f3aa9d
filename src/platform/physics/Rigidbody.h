#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ObjectId.h"
#include "platform/math/Math.h"

namespace platform {

/// A body the physics step moves: velocity in world units per second, angular velocity in radians per second
/// about the world axes. Kinematic bodies are moved only by code (MovePosition, the transform) and are never
/// pushed. A body on a child of another body follows its parent and adds its own velocity in world space.
/// A body has no switch of its own: `enabled` is ignored. Pushes move bodies by position, so `mass` is
/// only kept for game code.
class Rigidbody : public Component {
 public:
  static constexpr float kGravity = -9.81f;

  Vector3 velocity{0.0f};
  Vector3 angularVelocity{0.0f};
  bool isKinematic = false;
  /// Gravity acts only on non-kinematic bodies that ask for it.
  bool useGravity = false;
  float mass = 1.0f;

  /// World position and rotation of the body's object.
  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  /// Moves the body to `p` at once; the next physics step resolves solids and detects triggers there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  /// Creation order of this component (object creation order, then place on the object).
  [[nodiscard]] std::uint64_t creationOrder() const noexcept { return order_; }

 protected:
  void onAttached() override;
  void onDetached() override;

 private:
  friend class PhysicsWorld;
  std::uint64_t order_ = 0;
  std::uint32_t slot_ = 0;  // place in the world's list during a step
  bool registered_ = false;
  bool reportedBad_ = false;  // a non-finite velocity is logged once, not every step
};

}  // namespace platform

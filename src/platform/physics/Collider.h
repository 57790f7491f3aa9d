#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ObjectId.h"
#include "platform/physics/Bounds.h"

namespace platform {

class Rigidbody;

/// Identity of a collider: its object's generational id and its place on that object. A removed
/// collider's id never matches a later one.
struct ColliderId {
  ObjectId object;
  std::uint32_t component = 0;

  friend constexpr bool operator==(ColliderId a, ColliderId b) noexcept {
    return a.object == b.object && a.component == b.component;
  }
};

/// Base of the collision shapes. Solid colliders stop dynamic bodies; triggers only report contacts
/// (OnTriggerEnter / OnTriggerExit on the components of both objects). Overlap is tested between world
/// bounding boxes. A disabled collider, or one on an inactive object, takes no part.
class Collider : public Component {
 public:
  bool isTrigger = false;
  /// Offset of the shape from the object's origin, in the object's local space.
  Vector3 center{0.0f};

  /// World-space axis-aligned box around the shape; the object's and its parents' position, rotation and
  /// scale apply.
  [[nodiscard]] virtual Bounds bounds() const = 0;
  /// The Rigidbody on this object or on the nearest parent that has one; empty if none.
  [[nodiscard]] Ref<Rigidbody> attachedRigidbody() const;

  [[nodiscard]] ColliderId colliderId() const noexcept { return id_; }
  /// Creation order of this component (object creation order, then place on the object).
  [[nodiscard]] std::uint64_t creationOrder() const noexcept { return order_; }

 protected:
  void onAttached() override;
  void onDetached() override;

 private:
  friend class PhysicsWorld;
  ColliderId id_{};
  std::uint64_t order_ = 0;
  Rigidbody* body_ = nullptr;      // what the world's bodyOf answered ...
  std::uint64_t bodyVersion_ = 0;  // ... at this structure version of the engine (0: never asked)
  bool registered_ = false;
  bool reportedBad_ = false;  // a non-finite shape is logged once, not every step
};

}  // namespace platform

/*
 * Registers a collider with the engine's PhysicsWorld on attach and withdraws it on detach.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Ref<Rigidbody> Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::onAttached() {
  gameObject().engine().module<PhysicsWorld>().add(*this);
}

// The world clears registered_ when it drops the collider or is itself destroyed, so a later
// detach returns early.
void Collider::onDetached() {
  if (!registered_) return;
  if (auto* world = gameObject().engine().findModule<PhysicsWorld>()) world->remove(*this);
}

}  // namespace platform

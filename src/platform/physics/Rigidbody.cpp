/*
 * Forwards a body's pose to its object's transform, and enters the body into the engine's
 * PhysicsWorld on attach and takes it out on detach.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Vector3 Rigidbody::position() const {
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
  transform().setPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  transform().setRotation(q);
}

void Rigidbody::onAttached() {
  gameObject().engine().module<PhysicsWorld>().add(*this);
}

void Rigidbody::onDetached() {
  if (!registered_) return;
  // The lookup can yield null; then there is no world to leave.
  if (auto* world = gameObject().engine().findModule<PhysicsWorld>()) world->remove(*this);
}

}  // namespace platform

#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::setPosition(const Vector3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quaternion& world) {
  const Quaternion w = glm::normalize(SanitizeRotation(world));
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * w : w;
}

Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make every world query recurse forever.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_) {
    if (child->gameObject().name == name) return child;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace platform

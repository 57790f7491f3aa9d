/*
 * Keeps a node of the transform tree and answers world-space queries from caches filled on demand.
 * A setter stores the local value, then markMoved clears valid_ and bumps version_ here and in the
 * linked transforms below. A world read whose bit is clear calls linkChain, computes through the
 * parent chain and sets the bit. Linking has to go with caching: markMoved skips unlinked
 * children, so a value cached without it would go stale when a parent moves. World setters convert
 * into the parent's space and use the local setters.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

// Stops at the first linked transform, because its ancestors are linked already; on a linked chain
// this is a single test.
void Transform::linkChain() const noexcept {
  for (const Transform* t = this; t && !t->linked_; t = t->parent_) t->linked_ = true;
}

void Transform::markMoved() noexcept {
  ++version_;
  valid_ = 0;
  // A watcher hears of the first move after a read: until the next read, this stays marked.
  if (linked_) {
    linked_ = false;
    owner_.noteChanged();
  }
  // Below a marked transform everything is marked already (see linkChain), so the walk stops there.
  for (Transform* child : children_) {
    // A skipped child keeps its version_, but worldVersion links before it returns, so nobody has
    // read that number since the child was last marked.
    if (child->linked_) child->markMoved();
  }
}

void Transform::localChanged() noexcept {
  localAffineValid_ = false;
  markMoved();
}

namespace {
template <class T>
bool sameTransformBits(const T& a, const T& b) noexcept {
  // Compares bits, not values: 0.0 and -0.0 count as different, and a NaN with the same bits
  // counts as unchanged.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::setLocalPosition(const Vector3& p) noexcept {
  if (sameTransformBits(p, localPosition_)) return;
  localPosition_ = p;
  // A move keeps the local linear part: it depends on rotation and scale only.
  localAffine_.translation = p;
  markMoved();
}

void Transform::assignRotation(const Quaternion& q) noexcept {
  if (sameTransformBits(q, localRotation_)) return;
  localRotation_ = q;
  localChanged();
}

void Transform::setLocalScale(const Vector3& s) noexcept {
  if (sameTransformBits(s, localScale_)) return;
  localScale_ = s;
  localChanged();
}

Vector3 Transform::position() const {
  if (!(valid_ & kPosition)) {
    linkChain();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    valid_ |= kPosition;
  }
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  if (!(valid_ & kRotation)) {
    linkChain();
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    valid_ |= kRotation;
  }
  return worldRotation_;
}

// Multiplies axis by axis and ignores rotation: a parent scale of (2, 1, 1) over a local (3, 1, 1)
// gives (6, 1, 1), even if the child is turned.
Vector3 Transform::lossyScale() const {
  if (!(valid_ & kScale)) {
    linkChain();
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    valid_ |= kScale;
  }
  return worldScale_;
}

void Transform::setPosition(const Vector3& world) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quaternion& world) {
  const Quaternion w = glm::normalize(SanitizeRotation(world));
  // World is parent times local, so the parent's inverse goes on the left; quaternion products
  // don't commute.
  assignRotation(parent_ ? glm::inverse(parent_->rotation()) * w : w);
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
  if (!(valid_ & kMatrix)) {
    linkChain();
    const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    valid_ |= kMatrix;
  }
  return worldMatrix_;
}

const Affine& Transform::localAffine() const {
  if (!localAffineValid_) {
    localAffine_ = Affine::Trs(localPosition_, localRotation_, localScale_);
    localAffineValid_ = true;
  }
  return localAffine_;
}

void Transform::composeWorldAffine() const {
  linkChain();
  // Composed from this object upward, as the bounds of shapes always were.
  Affine m = localAffine();
  // Each parent goes on the left, so it applies after everything below it. Only this transform
  // caches a world affine here; the parents cache just their local ones.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localAffine() * m;
  worldAffine_ = m;
  valid_ |= kAffine;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the parents first, from the root down, then translation,
// rotation and scale. With position 1, scale 2 and no rotation on an axis, world 5 gives (5 - 1) /
// 2 = 2. An axis scaled to 0 can't be undone and gives 0.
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

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make every world query recurse forever.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  // Read while the old parent is still attached; after the switch these would give the new
  // placement.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_.engine().noteStructureChanged();
  markMoved();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    // World scale 6 under a parent scale of 3 gives local 2. A parent axis of 0 gives local 0, as
    // no local scale could restore the world one.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  owner_.refreshActiveInHierarchy();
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

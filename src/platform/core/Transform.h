#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Affine.h"
#include "platform/math/Math.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent.
///
/// World values are cached: a change to this transform or a parent marks it and everything below it, and
/// each world value is worked out again on its next read, with the same arithmetic as an uncached walk up
/// the parent chain, so cached and uncached answers are equal to the bit.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const noexcept { return owner_; }

  [[nodiscard]] const Vector3& localPosition() const noexcept { return localPosition_; }
  [[nodiscard]] const Quaternion& localRotation() const noexcept { return localRotation_; }
  [[nodiscard]] const Vector3& localScale() const noexcept { return localScale_; }
  void setLocalPosition(const Vector3& p) noexcept;
  void setLocalRotation(const Quaternion& q) noexcept { assignRotation(glm::normalize(SanitizeRotation(q))); }
  void setLocalScale(const Vector3& s) noexcept;
  void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Euler(degrees)); }
  [[nodiscard]] Vector3 localEulerAngles() const { return ToEuler(localRotation_); }

  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 lossyScale() const;
  void setPosition(const Vector3& world);
  void setRotation(const Quaternion& world);
  [[nodiscard]] Vector3 eulerAngles() const { return ToEuler(rotation()); }
  void setEulerAngles(const Vector3& degrees) { setRotation(Euler(degrees)); }

  [[nodiscard]] Vector3 right() const;
  [[nodiscard]] Vector3 up() const;
  [[nodiscard]] Vector3 forward() const;

  /// Local-to-world matrix (translation, rotation, scale of this and every parent).
  [[nodiscard]] Matrix4 localToWorldMatrix() const;
  /// Local-to-world as a 3×3 linear part and a translation, composed from this object up to the root.
  [[nodiscard]] const Affine& worldAffine() const {
    if (!(valid_ & kAffine)) composeWorldAffine();
    return worldAffine_;
  }
  /// Changes whenever the world placement may have changed (this transform's or a parent's, or the
  /// parent itself); equal values mean an unchanged placement.
  [[nodiscard]] std::uint64_t worldVersion() const noexcept {
    if (!linked_) linkChain();
    return version_;
  }
  [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;

  [[nodiscard]] Transform* parent() const noexcept { return parent_; }
  /// Re-parents; with keepWorld the world position, rotation and scale stay as they are.
  void SetParent(Transform* parent, bool keepWorld = true);
  [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
  /// Moves this transform to the front of its parent's children, so UI draws it under its siblings.
  void SetAsFirstSibling();
  /// The direct child with this name, active or not.
  [[nodiscard]] Transform* Find(const std::string& name) const;
  [[nodiscard]] bool IsChildOf(const Transform& other) const;
  [[nodiscard]] Transform& root();

 private:
  friend class Engine;
  void detachFromParent();
  void assignRotation(const Quaternion& q) noexcept;
  /// The local values changed: this and everything below it must work out their world values again.
  void localChanged() noexcept;
  /// Marks this and everything below it; a marked subtree is skipped, as all below it is marked too.
  void markMoved() noexcept;
  /// Clears the mark up to the root before a cached value is read, so that marks stay closed downward:
  /// an unmarked transform never has a marked parent.
  void linkChain() const noexcept;
  [[nodiscard]] const Affine& localAffine() const;
  void composeWorldAffine() const;

  enum : std::uint8_t {
    kPosition = 1,
    kRotation = 2,
    kScale = 4,
    kMatrix = 8,
    kAffine = 16,
  };

  GameObject& owner_;
  // First: what a cached read checks, next to the owner's active flags.
  mutable std::uint8_t valid_ = 0;  // which world values below are up to date
  mutable bool linked_ = false;     // unmarked since the last change to this or a parent
  mutable bool localAffineValid_ = false;
  std::uint64_t version_ = 0;
  // Next, what working out a box reads and writes.
  mutable Affine worldAffine_{};
  mutable Affine localAffine_{};
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{kIdentity};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable Vector3 worldPosition_{0.0f};
  mutable Quaternion worldRotation_{kIdentity};
  mutable Vector3 worldScale_{1.0f};
  mutable Matrix4 worldMatrix_{1.0f};
};

}  // namespace platform

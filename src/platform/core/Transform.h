#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class GameObject;

/// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const noexcept { return owner_; }

  [[nodiscard]] const Vector3& localPosition() const noexcept { return localPosition_; }
  [[nodiscard]] const Quaternion& localRotation() const noexcept { return localRotation_; }
  [[nodiscard]] const Vector3& localScale() const noexcept { return localScale_; }
  void setLocalPosition(const Vector3& p) noexcept { localPosition_ = p; }
  void setLocalRotation(const Quaternion& q) noexcept {
    localRotation_ = glm::normalize(SanitizeRotation(q));
  }
  void setLocalScale(const Vector3& s) noexcept { localScale_ = s; }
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
  [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;

  [[nodiscard]] Transform* parent() const noexcept { return parent_; }
  /// Re-parents; with keepWorld the world position, rotation and scale stay as they are.
  void SetParent(Transform* parent, bool keepWorld = true);
  [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
  /// The direct child with this name, active or not.
  [[nodiscard]] Transform* Find(const std::string& name) const;
  [[nodiscard]] bool IsChildOf(const Transform& other) const;
  [[nodiscard]] Transform& root();

 private:
  friend class Engine;
  void detachFromParent();

  GameObject& owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{kIdentity};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace platform

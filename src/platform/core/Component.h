#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/core/TypeKey.h"

namespace platform {

class Collider;
class GameObject;
class Transform;
struct Notification;
struct PointerEvent;

/// Base of every behaviour. Override only the hooks you use; the engine calls each inside a guard, so an
/// exception ends that hook, is logged, and the frame goes on.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }
  [[nodiscard]] Transform& transform() const noexcept;
  [[nodiscard]] const std::string& name() const noexcept;
  [[nodiscard]] const std::string& tag() const noexcept;
  [[nodiscard]] bool CompareTag(const std::string& tag) const noexcept;

  template <class T>
  [[nodiscard]] Ref<T> GetComponent() const;
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const;

  /// Calls op after `first` seconds and then every `every` seconds of scaled game time, while the object
  /// lives and is active.
  void InvokeRepeating(std::function<void()> op, float first, float every);
  void CancelInvoke();

  /// Enabled behaviours receive the frame hooks; disabled ones are skipped.
  bool enabled = true;
  [[nodiscard]] bool isActiveAndEnabled() const noexcept;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnPointerDown(PointerEvent& /*event*/) {}
  virtual void OnPointerUp(PointerEvent& /*event*/) {}

  /// Named operations for the message centre: return true if this component has an operation called
  /// `name` (and run it).
  virtual bool receive(const std::string& /*name*/, const Notification& /*n*/) { return false; }

  /// This component as a T, or nullptr. A look-up by exact class is a compare; any other class's answer
  /// is asked of RTTI once per pair of classes and remembered.
  template <class T>
  [[nodiscard]] T* as() noexcept {
    if constexpr (std::is_base_of_v<Component, T>) {
      if (exactType_ == &detail::kTypeKey<std::remove_cv_t<T>>) return static_cast<T*>(this);
      if (exactType_) {
        for (const auto& [type, is] : detail::kIsA<T>) {
          if (type == exactType_) return is ? static_cast<T*>(this) : nullptr;
        }
        T* t = dynamic_cast<T*>(this);
        detail::kIsA<T>.emplace_back(exactType_, t != nullptr);
        return t;
      }
    }
    return dynamic_cast<T*>(this);
  }
  template <class T>
  [[nodiscard]] const T* as() const noexcept {
    return const_cast<Component*>(this)->as<T>();
  }

  [[nodiscard]] bool awoken() const noexcept { return awoken_; }
  [[nodiscard]] bool started() const noexcept { return started_; }

 protected:
  /// Engine-side registration (physics, cameras, UI ...): called once attached and once before removal.
  virtual void onAttached() {}
  virtual void onDetached() {}

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  const void* exactType_ = nullptr;  // detail::kTypeKey of the class it was made as
  std::uint64_t order_ = 0;          // creation order of the owner, then of the component on it
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;
};

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {

// Inline: physics and visibility reach a transform through it for every object in every step.
inline Transform& Component::transform() const noexcept {
  return owner_->transform();
}

namespace detail {
template <class T>
T* castComponent(Component* c) noexcept {
  return c->as<T>();
}
}  // namespace detail

template <class T>
Ref<T> Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform

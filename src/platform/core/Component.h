#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/core/TypeKey.h"

namespace platform {

class Collider;
class Component;
class GameObject;
class Transform;
struct Notification;
struct PointerEvent;

namespace detail {
/// The frame hooks a class may leave as the base's no-op; the engine keeps one list of components per
/// hook so each pass visits only those that override it.
inline constexpr unsigned kFixedUpdateHook = 1u << 0u;
inline constexpr unsigned kUpdateHook = 1u << 1u;
inline constexpr unsigned kLateUpdateHook = 1u << 2u;
inline constexpr unsigned kOnGuiHook = 1u << 3u;
inline constexpr unsigned kAllFrameHooks = 0xFu;
}  // namespace detail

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
  const void* exactType_ = nullptr;              // detail::kTypeKey of the class it was made as
  std::uint64_t order_ = 0;                      // creation order of the owner, then of the component on it
  std::uint8_t hooks_ = detail::kAllFrameHooks;  // the detail::k...Hook bits its class overrides
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;
};

namespace detail {
// T leaves the hook as Component's own no-op: &T::Update names Component's function only when no class
// between them declares one. A hook T declares out of reach (private, overloaded) fails the test and so
// counts as overridden: the engine never skips a hook it cannot see.
template <class T>
concept KeepsFixedUpdate = requires {
  &T::FixedUpdate;
}
&&std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept KeepsUpdate = requires {
  &T::Update;
}
&&std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept KeepsLateUpdate = requires {
  &T::LateUpdate;
}
&&std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept KeepsOnGui = requires {
  &T::OnGUI;
}
&&std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;

/// The frame hooks class T overrides, as k...Hook bits.
template <class T>
constexpr std::uint8_t frameHooksOf() noexcept {
  return static_cast<std::uint8_t>(
      (KeepsFixedUpdate<T> ? 0u : kFixedUpdateHook) | (KeepsUpdate<T> ? 0u : kUpdateHook) |
      (KeepsLateUpdate<T> ? 0u : kLateUpdateHook) | (KeepsOnGui<T> ? 0u : kOnGuiHook));
}
}  // namespace detail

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

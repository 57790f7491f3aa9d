#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ObjectId.h"
#include "platform/core/ObjectName.h"
#include "platform/core/ObjectWatcher.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeKey.h"

namespace platform {

class Component;
class Engine;

/// A scene object: name, tag, active flag, transform and components. Made and removed only through the
/// engine, which owns it.
class GameObject {
 public:
  GameObject(Engine& engine, ObjectId id, std::string name, std::uint64_t sequence);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  /// Renaming is plain assignment (`object.name = "Boss"`); the engine's name look-ups follow it.
  ObjectName name;
  std::string tag = "Untagged";

  [[nodiscard]] Transform& transform() noexcept { return transform_; }
  [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
  [[nodiscard]] ObjectId id() const noexcept { return id_; }
  [[nodiscard]] Engine& engine() const noexcept { return engine_; }
  [[nodiscard]] std::uint64_t sequence() const noexcept { return sequence_; }

  [[nodiscard]] bool activeSelf() const noexcept { return active_; }
  /// Itself and every parent active (kept up to date by SetActive and re-parenting).
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void SetActive(bool active);
  [[nodiscard]] bool CompareTag(const std::string& t) const noexcept { return tag == t; }
  /// Removal was requested this frame; the object still works until the frame ends.
  [[nodiscard]] bool removalPending() const noexcept { return removalPending_; }

  /// The template this object was built from, if any (copies of live objects rebuild from it).
  [[nodiscard]] const PrefabRef& prefab() const noexcept { return prefab_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    setExactType(ref, &detail::kTypeKey<T>, detail::frameHooksOf<T>());
    attach(std::move(owned));
    return ref;
  }

  template <class T>
  [[nodiscard]] Ref<T> GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = detail::castComponent<T>(c.get())) return Ref<T>(t);
    }
    return {};
  }

  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = detail::castComponent<T>(c.get())) out.push_back(t);
    }
    return out;
  }

  /// Depth first, this object first; inactive objects only when asked.
  template <class T>
  [[nodiscard]] Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return {};
    if (auto found = GetComponent<T>()) return found;
    for (Transform* child : transform_.children()) {
      if (auto found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return {};
  }

  template <class T>
  [[nodiscard]] Ref<T> GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto found = t->gameObject().GetComponent<T>()) return found;
    }
    return {};
  }

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
    return components_;
  }

  /// Builder helper: a new child object under this one.
  GameObject& CreateChild(std::string childName);

  /// The first active object with this name, in creation order.
  [[nodiscard]] static Ref<GameObject> Find(const std::string& name);

  /// Engine side: `watcher` (or nobody, with null) hears of the next move of this object or a parent, or
  /// change of activeInHierarchy, once, with `mark`; call again to hear of the one after. Its world
  /// placement must be read after each call (worldVersion will do), as only a move of a read one is told.
  void watchChanges(ObjectWatcher* watcher, std::uint32_t mark = 0) noexcept {
    watcher_ = watcher;
    watchMark_ = mark;
    watchArmed_ = true;
  }
  [[nodiscard]] ObjectWatcher* watcher() const noexcept { return watcher_; }

 private:
  friend class Engine;
  friend class ObjectName;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  static void setExactType(Component& c, const void* type, std::uint8_t hooks) noexcept;
  /// Works out activeInHierarchy again for this object and those below it whose answer changes.
  void refreshActiveInHierarchy() noexcept;
  void noteChanged() noexcept {
    if (watcher_ && watchArmed_) {
      watchArmed_ = false;
      watcher_->objectChanged(*this, watchMark_);
    }
  }
  /// The name was just changed from `old`.
  void renamed(const std::string& old);
  /// Still called what it was made as (Find prefers such objects to ones renamed to the name).
  [[nodiscard]] bool nameAsMade() const noexcept { return !renamedOnce_ || name == madeAs_; }

  Engine& engine_;
  ObjectId id_;
  std::uint64_t sequence_;
  // Right before the transform, whose own change marks come first: a move tells the watcher, which then
  // reads the active flags and the placement, all on a line or two.
  ObjectWatcher* watcher_ = nullptr;
  std::uint32_t watchMark_ = 0;
  bool watchArmed_ = false;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool removalPending_ = false;
  bool keepOnLoad_ = false;
  bool freeing_ = false;  // collected into the removal batch being freed
  bool renamedOnce_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  PrefabRef prefab_;
  std::string madeAs_;  // the name it was made with, once renamed
};

}  // namespace platform

#include "platform/core/Component.h"

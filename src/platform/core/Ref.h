#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/MissingReferenceError.h"
#include "platform/core/ObjectId.h"

namespace platform {

class Component;
class GameObject;
class Transform;

namespace detail {
[[nodiscard]] ObjectId ownerId(const Component* c) noexcept;
[[nodiscard]] ObjectId ownerId(const GameObject* o) noexcept;
[[nodiscard]] ObjectId ownerId(const Transform* t) noexcept;
/// The running engine's objects by index: the generation of the object living in each slot, 0 where none
/// lives (no object is given generation 0). The engine keeps it; every handle reads it, so asking whether
/// an object still lives is a look in a table, not a call.
struct LiveObjects {
  const std::uint32_t* generations = nullptr;
  std::uint32_t count = 0;
};
inline LiveObjects g_liveObjects;
[[nodiscard]] inline bool isAlive(ObjectId id) noexcept {
  return id.index < g_liveObjects.count && id.generation != 0 &&
         g_liveObjects.generations[id.index] == id.generation;
}
[[noreturn]] void throwMissing(const char* typeName, bool wasSet);
}  // namespace detail

/// A handle to a scene object, its transform or one of its components. It reads as empty once the object
/// is removed; reaching through an empty handle throws MissingReferenceError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle converts implicitly, like a pointer
  Ref(T* p) : ptr_(p) {   // NOLINT
    if (p) id_ = detail::ownerId(p);
  }
  Ref(T& r) : Ref(&r) {}  // NOLINT

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()) {  // NOLINT
    if (ptr_) id_ = detail::ownerId(ptr_);
  }

  /// The object, or nullptr if the handle is empty or its object was removed.
  [[nodiscard]] T* get() const noexcept { return ptr_ && detail::isAlive(id_) ? ptr_ : nullptr; }
  [[nodiscard]] T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  [[nodiscard]] ObjectId objectId() const noexcept { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
  friend bool operator!=(const Ref& a, const Ref& b) noexcept { return a.get() != b.get(); }

 private:
  T& checked() const {
    T* p = get();
    if (!p) detail::throwMissing(typeid(T).name(), ptr_ != nullptr);
    return *p;
  }

  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace platform

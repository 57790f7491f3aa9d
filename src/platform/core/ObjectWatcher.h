#pragma once

#include <cstdint>

namespace platform {

class GameObject;

/// An engine system that keeps data of its own about some objects (the visibility system's boxes) and so
/// wants to hear when one of them moves or is switched on or off, instead of asking every object every
/// frame.
class ObjectWatcher {
 public:
  virtual ~ObjectWatcher() = default;
  /// The object's world placement or its activeInHierarchy may have changed; `mark` is what the watcher
  /// gave with watchChanges. Told once: the object says nothing more until it is watched again.
  virtual void objectChanged(GameObject& object, std::uint32_t mark) noexcept = 0;
};

}  // namespace platform

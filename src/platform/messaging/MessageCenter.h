#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Component;
class GameObject;

/// Publish/subscribe by name. A post goes to the whole object of each registered observer: every component
/// there whose receive() knows the name. Removed or inactive observers are skipped; nobody unregisters.
class MessageCenter {
 public:
  [[nodiscard]] static MessageCenter& Default();

  void AddObserver(Component& observer, const std::string& name);
  void PostNotification(Component* sender, const std::string& name);
  /// Drops registrations whose objects are gone (the engine calls this on scene loads).
  void prune();

 private:
  std::unordered_map<std::string, std::vector<Ref<GameObject>>> observers_;
};

}  // namespace platform

#include "platform/messaging/MessageCenter.h"

#include "platform/core/Engine.h"
#include "platform/messaging/Notification.h"

namespace platform {

MessageCenter& MessageCenter::Default() {
  return Engine::current().messages();
}

void MessageCenter::AddObserver(Component& observer, const std::string& name) {
  observers_[name].emplace_back(observer.gameObject());
}

void MessageCenter::PostNotification(Component* sender, const std::string& name) {
  auto it = observers_.find(name);
  if (it == observers_.end()) return;
  const Notification n{sender, name};
  Engine& engine = Engine::current();
  // By index up to the count at the start: a receiver may register new observers (growing the list) while we
  // deliver; those hear the next post, not this one.
  std::vector<Ref<GameObject>>& targets = it->second;
  const size_t count = targets.size();
  for (size_t t = 0; t < count; ++t) {
    GameObject* object = targets[t].get();
    if (!object || !object->activeInHierarchy()) continue;
    // Index loop: a receiver may add components to its own object.
    for (size_t i = 0; i < object->components().size(); ++i) {
      Component* c = object->components()[i].get();
      engine.callGuarded([&] { c->receive(name, n); });
    }
  }
}

void MessageCenter::prune() {
  for (auto& [name, list] : observers_) {
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
  }
}

}  // namespace platform

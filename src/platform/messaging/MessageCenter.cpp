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
  // Copy: a receiver may register new observers while we deliver.
  const std::vector<Ref<GameObject>> targets = it->second;
  for (const Ref<GameObject>& target : targets) {
    GameObject* object = target.get();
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

#pragma once

#include <vector>

namespace platform {

class Engine;
class GameObject;

/// A name asked for again and again (every frame): Engine::findKey once, then Engine::Find(key) answers
/// as Engine::Find(name) does, without looking the name up each time. A key is good for as long as the
/// engine that gave it lives; a default one finds nothing.
class FindKey {
 public:
  FindKey() = default;

 private:
  friend class Engine;
  explicit FindKey(const std::vector<GameObject*>* objects) : objects_(objects) {}
  const std::vector<GameObject*>* objects_ = nullptr;
};

}  // namespace platform

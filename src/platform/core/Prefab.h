#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;

/// A template: a named builder that fills a fresh root object with children, components and fields.
class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void build(GameObject& root) const {
    if (builder_) builder_(root);
  }

 private:
  std::string name_;
  Builder builder_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

[[nodiscard]] inline PrefabRef MakePrefab(std::string name, Prefab::Builder builder) {
  return std::make_shared<const Prefab>(std::move(name), std::move(builder));
}

}  // namespace platform

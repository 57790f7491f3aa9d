#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, ObjectId id, std::string objectName, std::uint64_t sequence)
    : name(std::move(objectName)), engine_(engine), id_(id), sequence_(sequence), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const noexcept {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active) engine_.onActivated(*this);
}

GameObject& GameObject::CreateChild(std::string childName) {
  return engine_.CreateObject(std::move(childName), &transform_);
}

Ref<GameObject> GameObject::Find(const std::string& name) {
  return Engine::current().Find(name);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  // Creation order of the object first, then of the component on it.
  c.order_ = (sequence_ << 12u) | static_cast<std::uint64_t>(components_.size() & 0xFFFu);
  components_.push_back(std::move(component));
  engine_.registerComponent(c);
}

Transform& Component::transform() const noexcept {
  return owner_->transform();
}
const std::string& Component::name() const noexcept {
  return owner_->name;
}
const std::string& Component::tag() const noexcept {
  return owner_->tag;
}
bool Component::CompareTag(const std::string& t) const noexcept {
  return owner_->tag == t;
}
bool Component::isActiveAndEnabled() const noexcept {
  return enabled && owner_->activeInHierarchy();
}

void Component::InvokeRepeating(std::function<void()> op, float first, float every) {
  owner_->engine().InvokeRepeating(*this, std::move(op), first, every);
}

void Component::CancelInvoke() {
  owner_->engine().CancelInvoke(*this);
}

}  // namespace platform

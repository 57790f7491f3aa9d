/*
 * Keeps a scene object's own state and the engine's records in step. Activation, renaming and
 * attaching a component each change the object first and then tell the engine, so the engine sees
 * the new state. The component helpers at the end read through the owning object or forward to its
 * engine.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, ObjectId id, std::string objectName, std::uint64_t sequence)
    : name(*this, std::move(objectName)), engine_(engine), id_(id), sequence_(sequence), transform_(*this) {}

GameObject::~GameObject() = default;

// Reads the parent's cached flag, so the parent must be refreshed before its children; the
// recursion runs top down for that reason.
void GameObject::refreshActiveInHierarchy() noexcept {
  const Transform* parent = transform_.parent();
  const bool now = active_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // then nothing below changes either
  activeInHierarchy_ = now;
  noteChanged();
  for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  refreshActiveInHierarchy();
  // Runs even under an inactive parent, where activeInHierarchy is still false.
  if (active) engine_.onActivated(*this);
}

ObjectName& ObjectName::operator=(std::string text) {
  std::string& self = *this;
  if (self == text) return *this;
  std::string old = std::move(self);
  self = std::move(text);
  owner_.renamed(old);
  return *this;
}

void GameObject::renamed(const std::string& old) {
  // Only the first rename stores the original name, so renaming back to it makes nameAsMade() true
  // again.
  if (!renamedOnce_) {
    renamedOnce_ = true;
    madeAs_ = old;
  }
  engine_.renameObject(*this, old);
}

GameObject& GameObject::CreateChild(std::string childName) {
  return engine_.CreateObject(std::move(childName), &transform_);
}

Ref<GameObject> GameObject::Find(const std::string& name) {
  return Engine::current().Find(name);
}

// AddComponent calls this before attach, so type and hooks are set when the engine registers the
// component.
void GameObject::setExactType(Component& c, const void* type, std::uint8_t hooks) noexcept {
  c.exactType_ = type;
  c.hooks_ = hooks;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  // Creation order of the object first, then of the component on it.
  c.order_ = (sequence_ << 12u) | static_cast<std::uint64_t>(components_.size() & 0xFFFu);
  // The order key used the size before this push: the third component of sequence 5 gets 5 * 4096
  // + 2 = 20482.
  components_.push_back(std::move(component));
  engine_.noteStructureChanged();
  engine_.registerComponent(c);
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

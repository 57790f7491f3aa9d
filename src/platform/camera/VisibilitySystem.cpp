#include "platform/camera/VisibilitySystem.h"

#include <algorithm>
#include <cstring>

#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"

namespace platform {

VisibilitySystem::VisibilitySystem(Engine& engine) : engine_(engine) {}

VisibilitySystem::~VisibilitySystem() = default;

namespace {
bool sameFrustums(const std::vector<Frustum>& a, const std::vector<Frustum>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].planes().data(), b[i].planes().data(), sizeof(Frustum::Plane) * 6) != 0)
      return false;
  }
  return true;
}
}  // namespace

void VisibilitySystem::onVisibility() {
  frustums_.swap(lastFrustums_);
  frustums_.clear();
  for (Camera* camera : allCameras_) {
    if (!camera->enabled || !camera->gameObject().activeInHierarchy()) continue;
    Frustum f = camera->frustum();
    if (!f.isEmpty()) frustums_.push_back(f);
  }
  // A renderer whose box and cameras are as they were at its last test keeps that answer.
  if (!sameFrustums(frustums_, lastFrustums_)) ++camerasState_;

  // Decide everything first, then call out: callbacks may spawn, deactivate or add renderers.
  changes_.clear();
  for (Tracked& t : tracked_) {
    const bool active = t.object->activeInHierarchy();
    bool seen = false;
    for (Renderer* r : t.renderers) {
      bool visible = false;
      if (active && r->enabled && !frustums_.empty()) {
        r->refreshBounds();
        if (r->testedCameras_ == camerasState_ && r->testedSerial_ == r->boundsSerial_) {
          visible = r->visible_;
        } else {
          for (const Frustum& f : frustums_) {
            if (f.Intersects(r->bounds_)) {
              visible = true;
              break;
            }
          }
          r->testedSerial_ = r->boundsSerial_;
          r->testedCameras_ = camerasState_;
        }
      } else {
        r->testedCameras_ = 0;  // untested: the next test is a real one
      }
      r->visible_ = visible;
      seen = seen || visible;
    }
    if (seen != t.seen) {
      t.seen = seen;
      changes_.push_back({t.id, seen});
    }
  }
  for (size_t i = 0; i < changes_.size(); ++i) {
    if (GameObject* object = engine_.resolve(changes_[i].id)) dispatch(*object, changes_[i].visible);
  }
}

void VisibilitySystem::onObjectRemoving(GameObject& object, bool sceneUnload) {
  Tracked* t = find(object);
  if (!t || !t->seen) return;
  t->seen = false;
  for (Renderer* r : t->renderers) {
    r->visible_ = false;
    r->testedCameras_ = 0;
  }
  // A whole scene going away is not the object leaving the view.
  if (!sceneUnload) dispatch(object, false);
}

void VisibilitySystem::dispatch(GameObject& object, bool visible) {
  // Every component hears it, enabled or not, so each one's visible and invisible calls pair up.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    engine_.callGuarded([c, visible] {
      if (visible) {
        c->OnBecameVisible();
      } else {
        c->OnBecameInvisible();
      }
    });
  }
}

const std::vector<Renderer*>& VisibilitySystem::renderers() const {
  drawList_.clear();
  for (const Tracked& t : tracked_) {
    if (!t.object->activeInHierarchy()) continue;
    for (Renderer* r : t.renderers) {
      if (r->enabled) drawList_.push_back(r);
    }
  }
  return drawList_;
}

const std::vector<Camera*>& VisibilitySystem::cameras() const {
  activeCameras_.clear();
  for (Camera* c : allCameras_) {
    if (c->enabled && c->gameObject().activeInHierarchy()) activeCameras_.push_back(c);
  }
  return activeCameras_;
}

bool VisibilitySystem::isSeen(const GameObject& object) const {
  const Tracked* t = find(object);
  return t && t->seen;
}

VisibilitySystem::Tracked* VisibilitySystem::find(const GameObject& object) {
  return const_cast<Tracked*>(static_cast<const VisibilitySystem*>(this)->find(object));
}

const VisibilitySystem::Tracked* VisibilitySystem::find(const GameObject& object) const {
  auto it = std::lower_bound(tracked_.begin(), tracked_.end(), object.sequence(),
                             [](const Tracked& t, std::uint64_t s) { return t.sequence < s; });
  if (it == tracked_.end() || !(it->id == object.id())) return nullptr;
  return &*it;
}

void VisibilitySystem::add(Renderer& renderer) {
  GameObject& object = renderer.gameObject();
  auto it = std::lower_bound(tracked_.begin(), tracked_.end(), object.sequence(),
                             [](const Tracked& t, std::uint64_t s) { return t.sequence < s; });
  if (it != tracked_.end() && it->id == object.id()) {
    it->renderers.push_back(&renderer);
    return;
  }
  tracked_.insert(it, Tracked{object.id(), object.sequence(), &object, {&renderer}, false});
}

void VisibilitySystem::remove(Renderer& renderer) {
  Tracked* t = find(renderer.gameObject());
  if (!t) return;
  std::erase(t->renderers, &renderer);
  renderer.visible_ = false;
  renderer.testedCameras_ = 0;
  if (t->renderers.empty()) tracked_.erase(tracked_.begin() + (t - tracked_.data()));
}

void VisibilitySystem::add(Camera& camera) {
  auto it = std::upper_bound(allCameras_.begin(), allCameras_.end(), camera.gameObject().sequence(),
                             [](std::uint64_t s, const Camera* c) { return s < c->gameObject().sequence(); });
  allCameras_.insert(it, &camera);
}

void VisibilitySystem::remove(Camera& camera) {
  std::erase(allCameras_, &camera);
}

}  // namespace platform

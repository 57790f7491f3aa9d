#include "platform/camera/VisibilitySystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Slack for float rounding in the plane tests, relative to the sizes in them: far more than the few
// roundings a test makes, so a kept answer is always the one a new test would give.
constexpr float kRounding = 2e-5f;
constexpr float kNever = std::numeric_limits<float>::infinity();

// A plane test of the box changes by at most (normal change) * this + (distance change).
float reachScale(const Bounds& b) {
  return std::max({std::fabs(b.center.x) + b.extents.x, std::fabs(b.center.y) + b.extents.y,
                   std::fabs(b.center.z) + b.extents.z});
}

constexpr std::uint32_t kNoSlot = ~0u;

// How many records ahead the step asks for memory: enough to cover a miss, few enough to stay in cache.
constexpr size_t kAhead = 8;

void prefetch(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

float distanceScale(const std::vector<Frustum>& frustums) {
  float most = 0.0f;
  for (const Frustum& f : frustums) {
    for (const Frustum::Plane& p : f.planes()) most = std::max(most, std::fabs(p.distance));
  }
  return most;
}
}  // namespace

bool VisibilitySystem::retest(Slot& slot, Box& box, const Renderer& renderer, const Transform& transform) {
  const std::uint64_t version = transform.worldVersion();
  if (version != box.transformVersion || renderer.shapeVersion_ != box.shapeVersion) {
    box.bounds = renderer.boundsUnder(transform.worldAffine());
    box.transformVersion = version;
    box.shapeVersion = renderer.shapeVersion_;
  }
  return test(slot, box);
}

bool VisibilitySystem::test(Slot& slot, Box& box) {
  // Seen: by the first camera that sees it, for as long as that one does. Unseen: until any camera could.
  bool visible = false;
  float clearance = kNever;
  for (const Frustum& f : frustums_) {
    const Frustum::BoxTest test = f.Test(box.bounds);
    if (test.intersects) {
      visible = true;
      clearance = test.clearance;
      break;
    }
    clearance = std::min(clearance, test.clearance);
  }
  box.reach = reachScale(box.bounds);
  box.turnedAtTest = turnedNormal_;
  slot.expiry = movedDistance_ + static_cast<double>(clearance - kRounding * (box.reach + distanceScale_));
  slot.tested = camerasState_;
  slot.inView = visible;
  return visible;
}

void VisibilitySystem::moveCameras() {
  frustums_.clear();
  for (Camera* camera : allCameras_) {
    if (!camera->enabled || !camera->gameObject().activeInHierarchy()) continue;
    Frustum f = camera->frustum();
    if (!f.isEmpty()) frustums_.push_back(f);
  }
  // A renderer whose box and cameras are as they were at its last test keeps that answer.
  if (sameFrustums(frustums_, lastFrustums_)) return;
  ++camerasState_;
  if (lastFrustums_.size() != frustums_.size()) {
    // Other cameras: a clearance measured against the old ones says nothing.
    setSince_ = camerasState_;
  } else {
    // How far the planes moved in this step.
    double distance = 0.0;
    double normal = 0.0;
    for (size_t f = 0; f < frustums_.size(); ++f) {
      for (size_t i = 0; i < 6; ++i) {
        const Frustum::Plane& a = lastFrustums_[f].planes()[i];
        const Frustum::Plane& b = frustums_[f].planes()[i];
        distance = std::max(distance, static_cast<double>(std::fabs(a.distance - b.distance)));
        const Vector3 d = glm::abs(a.normal - b.normal);
        normal = std::max(normal, static_cast<double>(d.x + d.y + d.z));
      }
    }
    movedDistance_ += distance;
    if (normal > 0.0) {
      turnedNormal_ += normal;
      turnedSince_ = camerasState_;
    }
  }
  lastFrustums_.assign(frustums_.begin(), frustums_.end());
  distanceScale_ = distanceScale(frustums_);
  motion_ = movedDistance_ + static_cast<double>(kRounding * distanceScale_);
}

void VisibilitySystem::objectChanged(GameObject& /*object*/, std::uint32_t handle) noexcept {
  changed_.push_back(handle);
}

void VisibilitySystem::prefetchChanged(std::uint32_t index) const {
  const Tracked& t = tracked_[index];
  // The object's watch and active flags sit right before its transform, whose change marks and cached
  // placements come first.
  const auto* transform = reinterpret_cast<const char*>(&t.object->transform());
  prefetch(transform - 1);
  prefetch(transform + 64);
  prefetch(transform + 127);
  prefetch(&slots_[t.first]);
  prefetch(&boxes_[t.first]);
}

void VisibilitySystem::takeChanges() {
  // Done here, while the object is at hand, rather than in its turn: the answers are the same.
  const size_t count = changed_.size();
  for (size_t k = 0; k < count; ++k) {
    // What the objects a few on will read is asked for in two stages: their records, and once those are
    // in, their objects, transforms and renderers.
    if (k + 2 * kAhead < count) {
      if (const std::uint32_t ahead = handles_[changed_[k + 2 * kAhead]]; ahead != kNoSlot)
        prefetch(&tracked_[ahead]);
    }
    if (k + kAhead < count) {
      if (const std::uint32_t ahead = handles_[changed_[k + kAhead]]; ahead != kNoSlot)
        prefetchChanged(ahead);
    }
    const std::uint32_t handle = changed_[k];
    const std::uint32_t index = handles_[handle];
    if (index == kNoSlot) continue;  // gone; a handle given anew meanwhile costs a test, nothing else
    Tracked& t = tracked_[index];
    GameObject& object = *t.object;
    if (object.watcher() != this) continue;
    // Watched again, and read, so that its next move is told.
    object.watchChanges(this, handle);
    const Transform& transform = object.transform();
    (void)transform.worldVersion();
    const bool active = object.activeInHierarchy();
    for (std::uint32_t i = t.first; i < t.first + t.count; ++i) {
      Slot& slot = slots_[i];
      Renderer& r = *slot.renderer;
      bool visible = false;
      if (active) {
        visible = retest(slot, boxes_[i], r, transform) && r.enabled;
      } else {
        slot.tested = kAsleep;
        slot.inView = false;
      }
      slot.visible = visible;
      if (r.visible_ != visible) r.visible_ = visible;
    }
  }
  changed_.clear();
}

void VisibilitySystem::onVisibility() {
  moveCameras();
  compact();
  takeChanges();
  // Decide everything first, then call out: callbacks may spawn, deactivate or add renderers.
  changes_.clear();
  Slot* const slots = slots_.data();
  Box* const boxes = boxes_.data();
  const size_t slotCount = slots_.size();
  const std::uint64_t now = camerasState_;
  const std::uint64_t keepFrom = std::max(setSince_, turnedSince_);
  const double motion = motion_;
  Tracked* const tracked = tracked_.data();
  const size_t trackedCount = tracked_.size();
  for (size_t ti = 0; ti < trackedCount; ++ti) {
    Tracked& t = tracked[ti];
    // The renderers in view a few records on are asked for now, so that with thousands of them their
    // memory is on its way while this one is read.
    if (t.first + kAhead < slotCount) {
      if (const Slot& ahead = slots[t.first + kAhead]; ahead.inView) prefetch(&ahead.renderer->enabled);
    }
    bool seen = false;
    for (Slot *s = slots + t.first, *const end = s + t.count; s != end; ++s) {
      if (s->tested == kAsleep) continue;  // unseen, its flag cleared as the object was switched off
      // Tested again only when a camera moved past the box's clearance: the objects that moved or were
      // switched on, and the renderers whose shape changed, said so and were tested then.
      bool inView;
      if (s->tested == now ||
          (s->tested >= keepFrom ? motion < s->expiry : stillHoldsAfterTurn(*s, boxes[s - slots]))) {
        inView = s->inView;
      } else if (s->tested != kUntested) {
        inView = test(*s, boxes[s - slots]);  // the box is as it was
      } else {
        inView = retest(*s, boxes[s - slots], *s->renderer, t.object->transform());
      }
      // A box out of view is unseen whatever its renderer says, so only one in view reads the renderer.
      const bool visible = inView && s->renderer->enabled;
      if (visible != s->visible) {
        s->visible = visible;
        s->renderer->visible_ = visible;
      }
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
  for (Slot* s = slots_.data() + t->first; s != slots_.data() + t->first + t->count; ++s) {
    if (!s->renderer) continue;
    s->renderer->visible_ = false;
    s->tested = kUntested;
    s->inView = false;
    s->visible = false;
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
  compact();
  drawList_.clear();
  for (const Tracked& t : tracked_) {
    if (!t.object->activeInHierarchy()) continue;
    for (std::uint32_t i = t.first; i < t.first + t.count; ++i) {
      if (slots_[i].renderer->enabled) drawList_.push_back(slots_[i].renderer);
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

VisibilitySystem::Tracked VisibilitySystem::track(GameObject& object, std::uint32_t first) const {
  std::uint32_t handle;
  if (!freeHandles_.empty()) {
    handle = freeHandles_.back();
    freeHandles_.pop_back();
  } else {
    handle = static_cast<std::uint32_t>(handles_.size());
    handles_.push_back(kNoSlot);
  }
  return {object.id(), object.sequence(), &object, first, 0, 0, handle, false};
}

VisibilitySystem::Slot VisibilitySystem::startSlot(Renderer& renderer, std::uint32_t handle) const {
  GameObject& object = renderer.gameObject();
  // Watched from now on; read, so that its first move is told.
  object.watchChanges(const_cast<VisibilitySystem*>(this), handle);
  (void)object.transform().worldVersion();
  renderer.system_ = const_cast<VisibilitySystem*>(this);
  return {&renderer, -std::numeric_limits<double>::infinity(),
          object.activeInHierarchy() ? kUntested : kAsleep, false, false};
}

VisibilitySystem::Box VisibilitySystem::startBox(std::uint32_t handle) noexcept {
  // Never tested: the first test works the box out.
  return {{}, ~0ull, 0, 0.0, 0.0f, handle};
}

void VisibilitySystem::reshaped(const Renderer& renderer) noexcept {
  // Its object's renderers are tested again at the next step, with the new box.
  if (renderer.slot_ != kNoSlot) changed_.push_back(boxes_[renderer.slot_].handle);
}

void VisibilitySystem::add(Renderer& renderer) {
  GameObject& object = renderer.gameObject();
  const auto index = static_cast<std::uint32_t>(slots_.size());
  // Renderers come mostly with new objects, which go last; anything else waits for compact().
  if (!dirty_ && (tracked_.empty() || tracked_.back().sequence < object.sequence())) {
    Tracked t = track(object, index);
    t.count = t.live = 1;
    handles_[t.handle] = static_cast<std::uint32_t>(tracked_.size());
    tracked_.push_back(t);
    slots_.push_back(startSlot(renderer, t.handle));
    boxes_.push_back(startBox(t.handle));
    renderer.slot_ = index;
  } else if (!dirty_ && tracked_.back().id == object.id()) {
    ++tracked_.back().count;
    ++tracked_.back().live;
    slots_.push_back(startSlot(renderer, tracked_.back().handle));
    boxes_.push_back(startBox(tracked_.back().handle));
    renderer.slot_ = index;
  } else {
    pending_.push_back(&renderer);
    renderer.slot_ = kNoSlot;
    dirty_ = true;
  }
}

void VisibilitySystem::remove(Renderer& renderer) {
  renderer.visible_ = false;
  renderer.system_ = nullptr;
  if (renderer.slot_ == kNoSlot) {
    std::erase(pending_, &renderer);
    return;
  }
  slots_[renderer.slot_].renderer = nullptr;
  renderer.slot_ = kNoSlot;
  dirty_ = true;
  // An object left without renderers is forgotten: one that gets a renderer again starts unseen.
  Tracked* t = find(renderer.gameObject());
  if (t && --t->live == 0) {
    t->seen = false;
    renderer.gameObject().watchChanges(nullptr);
  }
}

void VisibilitySystem::compact() const {
  if (!dirty_) return;
  std::stable_sort(pending_.begin(), pending_.end(), [](const Renderer* a, const Renderer* b) {
    return a->gameObject().sequence() < b->gameObject().sequence();
  });
  spareTracked_.clear();
  spareSlots_.clear();
  spareBoxes_.clear();
  auto next = pending_.begin();
  // The pending renderers of the object at `next`, after its kept ones.
  const auto takePending = [&](Tracked& t) {
    for (; next != pending_.end() && (*next)->gameObject().sequence() == t.sequence; ++next) {
      (*next)->slot_ = static_cast<std::uint32_t>(spareSlots_.size());
      spareSlots_.push_back(startSlot(**next, t.handle));
      spareBoxes_.push_back(startBox(t.handle));
      ++t.count;
    }
  };
  const auto placeNewObjectsBefore = [&](std::uint64_t sequence) {
    while (next != pending_.end() && (*next)->gameObject().sequence() < sequence) {
      Tracked t = track((*next)->gameObject(), static_cast<std::uint32_t>(spareSlots_.size()));
      takePending(t);
      t.live = t.count;
      handles_[t.handle] = static_cast<std::uint32_t>(spareTracked_.size());
      spareTracked_.push_back(t);
    }
  };
  for (const Tracked& old : tracked_) {
    placeNewObjectsBefore(old.sequence);
    Tracked t = old;
    t.first = static_cast<std::uint32_t>(spareSlots_.size());
    t.count = 0;
    for (std::uint32_t i = old.first; i < old.first + old.count; ++i) {
      if (!slots_[i].renderer) continue;
      slots_[i].renderer->slot_ = static_cast<std::uint32_t>(spareSlots_.size());
      spareSlots_.push_back(slots_[i]);
      spareBoxes_.push_back(boxes_[i]);
      ++t.count;
    }
    takePending(t);
    t.live = t.count;
    if (t.count > 0) {
      handles_[t.handle] = static_cast<std::uint32_t>(spareTracked_.size());
      spareTracked_.push_back(t);
    } else {
      handles_[t.handle] = kNoSlot;
      freeHandles_.push_back(t.handle);
    }
  }
  placeNewObjectsBefore(~0ull);
  tracked_.swap(spareTracked_);
  slots_.swap(spareSlots_);
  boxes_.swap(spareBoxes_);
  pending_.clear();
  dirty_ = false;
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

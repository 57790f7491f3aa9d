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

// How many records ahead the step asks for memory: enough to cover a miss, few enough to stay in cache.
constexpr size_t kAhead = 8;

void prefetch(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// The object's active flags sit right before its transform, whose change marks and version come first.
void prefetchObject(const GameObject& object) {
  const auto* t = reinterpret_cast<const char*>(&object.transform());
  prefetch(t - 1);
  prefetch(t + sizeof(void*) + sizeof(std::uint64_t));
}

float distanceScale(const std::vector<Frustum>& frustums) {
  float most = 0.0f;
  for (const Frustum& f : frustums) {
    for (const Frustum::Plane& p : f.planes()) most = std::max(most, std::fabs(p.distance));
  }
  return most;
}
}  // namespace

bool VisibilitySystem::retest(Slot& slot, const Renderer& renderer, const Transform& transform) {
  const std::uint64_t version = transform.worldVersion();
  if (version != slot.transformVersion || renderer.shapeVersion_ != slot.shapeVersion) {
    slot.bounds = renderer.boundsUnder(transform.worldAffine());
    slot.transformVersion = version;
    slot.shapeVersion = renderer.shapeVersion_;
  }
  // Seen: by the first camera that sees it, for as long as that one does. Unseen: until any camera could.
  bool visible = false;
  float clearance = kNever;
  for (const Frustum& f : frustums_) {
    const Frustum::BoxTest test = f.Test(slot.bounds);
    if (test.intersects) {
      visible = true;
      clearance = test.clearance;
      break;
    }
    clearance = std::min(clearance, test.clearance);
  }
  const CameraState& now = states_[camerasState_ % kCameraStates];
  slot.reach = reachScale(slot.bounds);
  slot.clearance = clearance - kRounding * (slot.reach + now.distanceScale);
  slot.visible = visible;
  slot.testedCameras = camerasState_;
  return visible;
}

void VisibilitySystem::measureDrifts() {
  // The planes' moves from each remembered state to this one, summed step by step: never less than the
  // move itself.
  const CameraState& now = states_[camerasState_ % kCameraStates];
  for (std::uint64_t back = 0; back < kCameraStates && back < camerasState_; ++back) {
    const CameraState& then = states_[(camerasState_ - back) % kCameraStates];
    Drift& drift = drifts_[(camerasState_ - back) % kCameraStates];
    if (then.frustums.size() != now.frustums.size()) {
      drift = {kNever, kNever};
      continue;
    }
    drift.distance =
        static_cast<float>(now.movedDistance - then.movedDistance) + kRounding * now.distanceScale;
    drift.normal = static_cast<float>(now.turnedNormal - then.turnedNormal);
  }
}

void VisibilitySystem::onVisibility() {
  frustums_.clear();
  for (Camera* camera : allCameras_) {
    if (!camera->enabled || !camera->gameObject().activeInHierarchy()) continue;
    Frustum f = camera->frustum();
    if (!f.isEmpty()) frustums_.push_back(f);
  }
  // A renderer whose box and cameras are as they were at its last test keeps that answer.
  if (const CameraState& last = states_[camerasState_ % kCameraStates];
      !sameFrustums(frustums_, last.frustums)) {
    // How far the planes moved in this step (nothing to add up when the cameras themselves changed: a
    // clearance measured against other cameras is never used).
    double distance = 0.0;
    double normal = 0.0;
    if (last.frustums.size() == frustums_.size()) {
      for (size_t f = 0; f < frustums_.size(); ++f) {
        for (size_t i = 0; i < 6; ++i) {
          const Frustum::Plane& a = last.frustums[f].planes()[i];
          const Frustum::Plane& b = frustums_[f].planes()[i];
          distance = std::max(distance, static_cast<double>(std::fabs(a.distance - b.distance)));
          const Vector3 d = glm::abs(a.normal - b.normal);
          normal = std::max(normal, static_cast<double>(d.x + d.y + d.z));
        }
      }
    }
    const double movedDistance = last.movedDistance + distance;
    const double turnedNormal = last.turnedNormal + normal;
    ++camerasState_;
    CameraState& now = states_[camerasState_ % kCameraStates];
    now.frustums.assign(frustums_.begin(), frustums_.end());
    now.distanceScale = distanceScale(frustums_);
    now.movedDistance = movedDistance;
    now.turnedNormal = turnedNormal;
    measureDrifts();
  }

  compact();
  // Decide everything first, then call out: callbacks may spawn, deactivate or add renderers.
  changes_.clear();
  const bool anyCamera = !frustums_.empty();
  Slot* const slots = slots_.data();
  const size_t slotCount = slots_.size();
  const std::uint64_t cameras = camerasState_;
  Tracked* const tracked = tracked_.data();
  const size_t trackedCount = tracked_.size();
  for (size_t ti = 0; ti < trackedCount; ++ti) {
    Tracked& t = tracked[ti];
    // The objects and renderers a few records on are asked for now, so that with thousands of them their
    // memory is on its way while this one is read (every step reads each one's flags and versions).
    if (ti + kAhead < trackedCount) prefetchObject(*tracked[ti + kAhead].object);
    if (t.first + kAhead < slotCount) {
      if (const Renderer* r = slots[t.first + kAhead].renderer) {
        prefetch(&r->enabled);
        prefetch(&r->shapeVersion_);
      }
    }
    const GameObject& object = *t.object;
    const Transform& transform = object.transform();
    const bool live = anyCamera && object.activeInHierarchy();
    // Callbacks wait until every answer is in, so the placement cannot change during this object's turn.
    const std::uint64_t version = live ? transform.worldVersion() : 0;
    bool seen = false;
    for (Slot *s = slots + t.first, *const end = s + t.count; s != end; ++s) {
      Renderer& r = *s->renderer;
      bool visible = false;
      if (live && r.enabled) {
        // The box is worked out again only when the object (or a parent) moved or the shape changed, and
        // tested again only when the box moved or a camera moved past its clearance.
        if (version == s->transformVersion && r.shapeVersion_ == s->shapeVersion &&
            (s->testedCameras == cameras || stillHolds(*s))) {
          visible = s->visible;
        } else {
          visible = retest(*s, r, transform);
        }
      } else {
        s->testedCameras = 0;  // untested: the next test is a real one
      }
      if (r.visible_ != visible) r.visible_ = visible;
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
    s->testedCameras = 0;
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

namespace {
constexpr std::uint32_t kNoSlot = ~0u;
}  // namespace

void VisibilitySystem::add(Renderer& renderer) {
  GameObject& object = renderer.gameObject();
  const auto index = static_cast<std::uint32_t>(slots_.size());
  const Slot fresh{&renderer, ~0ull, 0, 0, {}, 0.0f, 0.0f, false};
  // Renderers come mostly with new objects, which go last; anything else waits for compact().
  if (!dirty_ && (tracked_.empty() || tracked_.back().sequence < object.sequence())) {
    tracked_.push_back({object.id(), object.sequence(), &object, index, 1, 1, false});
    slots_.push_back(fresh);
    renderer.slot_ = index;
  } else if (!dirty_ && tracked_.back().id == object.id()) {
    ++tracked_.back().count;
    ++tracked_.back().live;
    slots_.push_back(fresh);
    renderer.slot_ = index;
  } else {
    pending_.push_back(&renderer);
    renderer.slot_ = kNoSlot;
    dirty_ = true;
  }
}

void VisibilitySystem::remove(Renderer& renderer) {
  renderer.visible_ = false;
  if (renderer.slot_ == kNoSlot) {
    std::erase(pending_, &renderer);
    return;
  }
  slots_[renderer.slot_].renderer = nullptr;
  renderer.slot_ = kNoSlot;
  dirty_ = true;
  // An object left without renderers is forgotten: one that gets a renderer again starts unseen.
  Tracked* t = find(renderer.gameObject());
  if (t && --t->live == 0) t->seen = false;
}

void VisibilitySystem::compact() const {
  if (!dirty_) return;
  std::stable_sort(pending_.begin(), pending_.end(), [](const Renderer* a, const Renderer* b) {
    return a->gameObject().sequence() < b->gameObject().sequence();
  });
  spareTracked_.clear();
  spareSlots_.clear();
  auto next = pending_.begin();
  // The pending renderers of the object at `next`, after its kept ones.
  const auto takePending = [&](Tracked& t) {
    for (; next != pending_.end() && (*next)->gameObject().sequence() == t.sequence; ++next) {
      (*next)->slot_ = static_cast<std::uint32_t>(spareSlots_.size());
      spareSlots_.push_back({*next, ~0ull, 0, 0, {}, 0.0f, 0.0f, false});
      ++t.count;
    }
  };
  const auto placeNewObjectsBefore = [&](std::uint64_t sequence) {
    while (next != pending_.end() && (*next)->gameObject().sequence() < sequence) {
      GameObject& o = (*next)->gameObject();
      Tracked t{o.id(), o.sequence(), &o, static_cast<std::uint32_t>(spareSlots_.size()), 0, 0, false};
      takePending(t);
      t.live = t.count;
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
      ++t.count;
    }
    takePending(t);
    t.live = t.count;
    if (t.count > 0) spareTracked_.push_back(t);
  }
  placeNewObjectsBefore(~0ull);
  tracked_.swap(spareTracked_);
  slots_.swap(spareSlots_);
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

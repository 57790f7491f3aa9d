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
// A plane's normal is of length 1 give or take a rounding or two.
constexpr double kUnitSlack = 1.0 + 1e-5;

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

bool VisibilitySystem::retest(std::uint32_t i, const Transform& transform) {
  Box& box = boxes_[i];
  const Renderer& renderer = *slots_[i].renderer;
  const std::uint64_t version = transform.worldVersion();
  if (version != box.transformVersion || renderer.shapeVersion_ != box.shapeVersion) {
    box.bounds = renderer.boundsUnder(transform.worldAffine());
    box.transformVersion = version;
    box.shapeVersion = renderer.shapeVersion_;
  }
  return test(i);
}

void VisibilitySystem::follow(std::uint32_t i, const Transform& transform) {
  Slot& slot = slots_[i];
  Box& box = boxes_[i];
  const Renderer& renderer = *slot.renderer;
  const std::uint64_t version = transform.worldVersion();
  if (slot.tested == kUntested || slot.tested == kAsleep) {
    retest(i, transform);
    return;
  }
  if (version == box.transformVersion && renderer.shapeVersion_ == box.shapeVersion) return;
  const Bounds before = box.bounds;
  box.bounds = renderer.boundsUnder(transform.worldAffine());
  box.transformVersion = version;
  box.shapeVersion = renderer.shapeVersion_;
  // A plane test n.c + d + |n|.e of a box moves by at most the sum of its centre's and its half-sizes'
  // changes along the axes (the normals have length 1), which the box's clearance pays for like a move
  // of the cameras; the rounding slack grows with the box's reach.
  const auto moved = [](const Vector3& a, const Vector3& b) {
    return std::fabs(static_cast<double>(a.x) - b.x) + std::fabs(static_cast<double>(a.y) - b.y) +
           std::fabs(static_cast<double>(a.z) - b.z);
  };
  double used =
      (moved(box.bounds.center, before.center) + moved(box.bounds.extents, before.extents)) * kUnitSlack;
  box.reach = reachScale(box.bounds);
  if (box.reach > box.slackReach) {
    used += static_cast<double>(kRounding) * (static_cast<double>(box.reach) - box.slackReach);
    box.slackReach = box.reach;
  }
  expiries_[i] -= used;
  if (!(motion_ < expiries_[i])) test(i);
}

bool VisibilitySystem::test(std::uint32_t i) {
  Slot& slot = slots_[i];
  Box& box = boxes_[i];
  // Seen: by the first camera that sees it, for as long as that one does. Unseen: until any camera could.
  bool inView = false;
  float clearance = kNever;
  for (const Frustum& f : frustums_) {
    const Frustum::BoxTest test = f.Test(box.bounds);
    if (test.intersects) {
      inView = true;
      clearance = test.clearance;
      break;
    }
    clearance = std::min(clearance, test.clearance);
  }
  box.reach = reachScale(box.bounds);
  box.slackReach = box.reach;
  box.turnedAtTest = turnedNormal_;
  expiries_[i] = movedDistance_ + static_cast<double>(clearance - kRounding * (box.reach + distanceScale_));
  slot.tested = camerasState_;
  if (inView != slot.inView) listInView(i, inView);
  return inView;
}

void VisibilitySystem::listInView(std::uint32_t i, bool inView) const {
  slots_[i].inView = inView;
  if (inView) {
    boxes_[i].viewPos = static_cast<std::uint32_t>(inView_.size());
    inView_.push_back(i);
  } else {
    const std::uint32_t at = boxes_[i].viewPos;
    inView_[at] = inView_.back();
    boxes_[inView_[at]].viewPos = at;
    inView_.pop_back();
  }
}

void VisibilitySystem::settle(std::uint32_t i) {
  Slot& slot = slots_[i];
  // A box out of view is unseen whatever its renderer says, so only one in view reads the renderer.
  const bool visible = slot.inView && slot.renderer->enabled;
  if (visible == slot.visible) return;
  slot.visible = visible;
  slot.renderer->visible_ = visible;
  touched_.push_back(boxes_[i].handle);
}

void VisibilitySystem::foldTurn() {
  // A turn moves a plane test by at most the turn times the box's reach: taken off each clearance now,
  // so that until the next turn a clearance is compared with the cameras' move alone.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Box& box = boxes_[i];
    const double turned = turnedNormal_ - box.turnedAtTest;
    if (turned > 0.0) expiries_[i] -= turned * static_cast<double>(box.reach);
    box.turnedAtTest = turnedNormal_;
  }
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
    otherCameras_ = true;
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
      turned_ = true;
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
      if (active) {
        follow(i, transform);
      } else {
        Slot& slot = slots_[i];
        slot.tested = kAsleep;
        expiries_[i] = std::numeric_limits<double>::infinity();
        if (slot.inView) listInView(i, false);
      }
      settle(i);
    }
  }
  changed_.clear();
}

void VisibilitySystem::onVisibility() {
  moveCameras();
  compact();
  if (otherCameras_) {
    // Every box is tested again against the new cameras (as it is: a move would have been told).
    std::fill(expiries_.begin(), expiries_.end(), -std::numeric_limits<double>::infinity());
    untested_ = true;
  } else if (turned_) {
    foldTurn();
  }
  otherCameras_ = turned_ = false;
  takeChanges();
  // The boxes whose clearance the cameras' move used up, looked for only when the cameras moved or a box
  // waits for its first test; a box tested in this camera state keeps its answer.
  due_.clear();
  if (dueState_ != camerasState_ || untested_) {
    dueState_ = camerasState_;
    untested_ = false;
    const double motion = motion_;
    const double* const expiries = expiries_.data();
    const size_t count = expiries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!(motion < expiries[i])) due_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  for (const std::uint32_t i : due_) {
    const Slot& slot = slots_[i];
    if (slot.tested == kAsleep) {
      expiries_[i] = std::numeric_limits<double>::infinity();  // until its object is switched on
      continue;
    }
    if (slot.tested == camerasState_) continue;
    if (slot.tested != kUntested) {
      test(i);  // the box is as it was: the object would have told of a move
    } else {
      retest(i, tracked_[handles_[boxes_[i].handle]].object->transform());
    }
    settle(i);
  }
  // Whether each renderer in view is enabled, read ahead of its turn.
  for (size_t k = 0; k < inView_.size(); ++k) {
    if (k + kAhead < inView_.size()) prefetch(&slots_[inView_[k + kAhead]].renderer->enabled);
    settle(inView_[k]);
  }
  // Decide everything first, then call out: callbacks may spawn, deactivate or add renderers. The
  // objects hear in their creation order.
  changes_.clear();
  for (std::uint32_t& handle : touched_) handle = handles_[handle];
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  for (const std::uint32_t index : touched_) {
    if (index == kNoSlot) continue;
    Tracked& t = tracked_[index];
    bool seen = false;
    for (std::uint32_t i = t.first; i < t.first + t.count; ++i) seen = seen || slots_[i].visible;
    if (seen != t.seen) {
      t.seen = seen;
      changes_.push_back({t.id, seen});
    }
  }
  touched_.clear();
  for (size_t i = 0; i < changes_.size(); ++i) {
    if (GameObject* object = engine_.resolve(changes_[i].id)) dispatch(*object, changes_[i].visible);
  }
}

void VisibilitySystem::onObjectRemoving(GameObject& object, bool sceneUnload) {
  if (object.watcher() != this) return;  // no renderer of its own that could be seen
  Tracked* t = find(object);
  if (!t || !t->seen) return;
  t->seen = false;
  for (Slot* s = slots_.data() + t->first; s != slots_.data() + t->first + t->count; ++s) {
    if (!s->renderer) continue;
    s->renderer->visible_ = false;
    s->tested = kUntested;
    s->visible = false;
    const auto i = static_cast<std::uint32_t>(s - slots_.data());
    expiries_[i] = -std::numeric_limits<double>::infinity();
    if (s->inView) listInView(i, false);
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

// Refills and returns one shared list, in object order, so the next call overwrites what an
// earlier one returned. Visibility plays no part: enabled renderers on active objects are listed
// even when no camera sees them.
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
  // The search needs tracked_ sorted by sequence, which add() and compact() preserve. The id check
  // rejects the next higher object when this one has no entry.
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

void VisibilitySystem::startSlot(Renderer& renderer, std::uint32_t handle, std::vector<Slot>& slots,
                                 std::vector<Box>& boxes, std::vector<double>& expiries) const {
  GameObject& object = renderer.gameObject();
  // Watched from now on; read, so that its first move is told.
  object.watchChanges(const_cast<VisibilitySystem*>(this), handle);
  (void)object.transform().worldVersion();
  renderer.system_ = const_cast<VisibilitySystem*>(this);
  renderer.slot_ = static_cast<std::uint32_t>(slots.size());
  const bool awake = object.activeInHierarchy();
  slots.push_back({&renderer, awake ? kUntested : kAsleep, false, false});
  // Never tested: the first test works the box out.
  boxes.push_back({{}, ~0ull, 0, 0.0, 0.0f, handle, 0, 0.0f});
  expiries.push_back(awake ? -std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::infinity());
  untested_ = untested_ || awake;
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
    startSlot(renderer, t.handle, slots_, boxes_, expiries_);
  } else if (!dirty_ && tracked_.back().id == object.id()) {
    ++tracked_.back().count;
    ++tracked_.back().live;
    startSlot(renderer, tracked_.back().handle, slots_, boxes_, expiries_);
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
  const std::uint32_t i = renderer.slot_;
  // Its object may be unseen now, and the renderer is no more among those in view.
  if (slots_[i].visible) touched_.push_back(boxes_[i].handle);
  if (slots_[i].inView) listInView(i, false);
  slots_[i] = {nullptr, kAsleep, false, false};
  expiries_[i] = std::numeric_limits<double>::infinity();
  renderer.slot_ = kNoSlot;
  dirty_ = true;
  // An object left without renderers is forgotten: one that gets a renderer again starts unseen.
  Tracked& t = tracked_[handles_[boxes_[i].handle]];
  if (--t.live == 0) {
    t.seen = false;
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
  spareExpiries_.clear();
  auto next = pending_.begin();
  // The pending renderers of the object at `next`, after its kept ones.
  const auto takePending = [&](Tracked& t) {
    for (; next != pending_.end() && (*next)->gameObject().sequence() == t.sequence; ++next) {
      startSlot(**next, t.handle, spareSlots_, spareBoxes_, spareExpiries_);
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
      spareExpiries_.push_back(expiries_[i]);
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
  expiries_.swap(spareExpiries_);
  inView_.clear();
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].inView) continue;
    boxes_[i].viewPos = static_cast<std::uint32_t>(inView_.size());
    inView_.push_back(i);
  }
  pending_.clear();
  dirty_ = false;
}

void VisibilitySystem::add(Camera& camera) {
  // Keeps cameras in creation order whatever order they attach in, which Camera::main() relies on
  // to find the first.
  auto it = std::upper_bound(allCameras_.begin(), allCameras_.end(), camera.gameObject().sequence(),
                             [](std::uint64_t s, const Camera* c) { return s < c->gameObject().sequence(); });
  allCameras_.insert(it, &camera);
}

void VisibilitySystem::remove(Camera& camera) {
  std::erase(allCameras_, &camera);
}

}  // namespace platform

/*
 * Works out once per frame which renderers some active camera can see, and tells objects when they
 * come into view or leave it. Objects are kept sorted by sequence, each owning a contiguous run of
 * slots that cache a renderer's box and last answer. Adding at the end is immediate; other
 * additions and all renderer removals only mark the lists dirty, and compact() rebuilds them
 * before they are next walked in full. The visibility step settles every answer first and
 * dispatches callbacks afterwards, because callbacks may change these lists.
 */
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
// Compares plane bits in order. The empty flag needs no check, as onVisibility stores only
// non-empty frustums. A false mismatch merely costs a retest.
bool sameFrustums(const std::vector<Frustum>& a, const std::vector<Frustum>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].planes().data(), b[i].planes().data(), sizeof(Frustum::Plane) * 6) != 0)
      return false;
  }
  return true;
}
}  // namespace

// Refreshes the cached box only if the transform or shape version moved on, then tests it against
// the frustums up to the first hit. Stamping the slot with camerasState_ lets later frames reuse
// the answer until a box or camera changes.
bool VisibilitySystem::retest(Slot& slot, const Renderer& renderer, const Transform& transform) {
  const std::uint64_t version = transform.worldVersion();
  if (version != slot.transformVersion || renderer.shapeVersion_ != slot.shapeVersion) {
    slot.bounds = renderer.boundsUnder(transform.worldAffine());
    slot.transformVersion = version;
    slot.shapeVersion = renderer.shapeVersion_;
  }
  bool visible = false;
  for (const Frustum& f : frustums_) {
    if (f.Intersects(slot.bounds)) {
      visible = true;
      break;
    }
  }
  slot.visible = visible;
  slot.testedCameras = camerasState_;
  return visible;
}

void VisibilitySystem::onVisibility() {
  // The swap keeps last frame's frustums for the comparison below and reuses both buffers.
  frustums_.swap(lastFrustums_);
  frustums_.clear();
  for (Camera* camera : allCameras_) {
    if (!camera->enabled || !camera->gameObject().activeInHierarchy()) continue;
    Frustum f = camera->frustum();
    if (!f.isEmpty()) frustums_.push_back(f);
  }
  // A renderer whose box and cameras are as they were at its last test keeps that answer.
  if (!sameFrustums(frustums_, lastFrustums_)) ++camerasState_;

  // Must come before the loop: it fills the holes left by remove() and places pending renderers,
  // so no slot below has a null renderer.
  compact();
  // Decide everything first, then call out: callbacks may spawn, deactivate or add renderers.
  changes_.clear();
  const bool anyCamera = !frustums_.empty();
  for (Tracked& t : tracked_) {
    const GameObject& object = *t.object;
    const bool active = object.activeInHierarchy();
    bool seen = false;
    Slot* const end = slots_.data() + t.first + t.count;
    for (Slot* s = slots_.data() + t.first; s != end; ++s) {
      Renderer& r = *s->renderer;
      bool visible = false;
      if (active && r.enabled && anyCamera) {
        // The box is worked out again only when the object (or a parent) moved or the shape changed, and
        // tested again only when the box or a camera moved.
        const Transform& transform = object.transform();
        if (transform.worldVersion() == s->transformVersion && r.shapeVersion_ == s->shapeVersion &&
            s->testedCameras == camerasState_) {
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
    // An object counts as seen while at least one of its renderers is, so a change is recorded
    // only when the first appears or the last disappears.
    if (seen != t.seen) {
      t.seen = seen;
      changes_.push_back({t.id, seen});
    }
  }
  for (size_t i = 0; i < changes_.size(); ++i) {
    // Looked up by id, since an earlier callback may have destroyed the object or moved the
    // tracked entries.
    if (GameObject* object = engine_.resolve(changes_[i].id)) dispatch(*object, changes_[i].visible);
  }
}

// Gives a seen object its closing OnBecameInvisible before it goes. The flags are cleared before
// the dispatch, so callbacks already find it unseen, and a second call returns early.
void VisibilitySystem::onObjectRemoving(GameObject& object, bool sceneUnload) {
  Tracked* t = find(object);
  if (!t || !t->seen) return;
  t->seen = false;
  for (Slot* s = slots_.data() + t->first; s != slots_.data() + t->first + t->count; ++s) {
    // remove() may have emptied this slot without a compact() since.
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

namespace {
constexpr std::uint32_t kNoSlot = ~0u;
}  // namespace

void VisibilitySystem::add(Renderer& renderer) {
  GameObject& object = renderer.gameObject();
  const auto index = static_cast<std::uint32_t>(slots_.size());
  // The transform version ~0 matches no ordinary version, so the first test computes the box.
  const Slot fresh{&renderer, ~0ull, 0, 0, {}, false};
  // Renderers come mostly with new objects, which go last; anything else waits for compact().
  if (!dirty_ && (tracked_.empty() || tracked_.back().sequence < object.sequence())) {
    tracked_.push_back({object.id(), object.sequence(), &object, index, 1, 1, false});
    slots_.push_back(fresh);
    renderer.slot_ = index;
  } else if (!dirty_ && tracked_.back().id == object.id()) {
    // Appending is enough here because the last object's slots are also the last in slots_, so its
    // run stays contiguous.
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
  // The slot is emptied, not erased, since erasing would shift the indices held by other renderers
  // and tracked objects.
  slots_[renderer.slot_].renderer = nullptr;
  renderer.slot_ = kNoSlot;
  dirty_ = true;
  // An object left without renderers is forgotten: one that gets a renderer again starts unseen.
  Tracked* t = find(renderer.gameObject());
  if (t && --t->live == 0) t->seen = false;
}

void VisibilitySystem::compact() const {
  if (!dirty_) return;
  // Stable, so renderers added to the same object keep the order they were added in.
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
      spareSlots_.push_back({*next, ~0ull, 0, 0, {}, false});
      ++t.count;
    }
  };
  // Creates entries for objects that have only pending renderers, up to the given sequence. With
  // objects 3 and 7 tracked and one pending for 5, the entry for 5 is made just before 7 is
  // copied.
  const auto placeNewObjectsBefore = [&](std::uint64_t sequence) {
    while (next != pending_.end() && (*next)->gameObject().sequence() < sequence) {
      GameObject& o = (*next)->gameObject();
      Tracked t{o.id(), o.sequence(), &o, static_cast<std::uint32_t>(spareSlots_.size()), 0, 0, false};
      takePending(t);
      t.live = t.count;
      spareTracked_.push_back(t);
    }
  };
  // Merges two sorted sequences into the spare vectors. Kept slots move with their cached boxes
  // and answers, and each renderer's slot_ is rewritten to its new index.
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
    // Objects whose renderers are all gone are dropped here.
    if (t.count > 0) spareTracked_.push_back(t);
  }
  // Places the remaining objects, whose sequences lie beyond the last tracked one.
  placeNewObjectsBefore(~0ull);
  tracked_.swap(spareTracked_);
  slots_.swap(spareSlots_);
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

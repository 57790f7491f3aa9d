#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {

bool finite(const Vector3& v) noexcept {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Creation order of a component: its object's creation, then its place on the object (as the engine
// orders hooks). Object sequences never repeat, so neither do these.
std::uint64_t orderOf(const Component& c, std::uint32_t& place) {
  const auto& list = c.gameObject().components();
  place = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &c) place = static_cast<std::uint32_t>(i);
  }
  return (c.gameObject().sequence() << 12u) | (place & 0xFFFu);
}

// Components and their objects lie apart on the heap, and a large crowd's do not fit the cache: a walk over
// them asks for the component a few places ahead and, once that has come, for its object.
template <class Entry>
void prefetchAhead(const std::vector<Entry>& entries, std::size_t k) noexcept {
  constexpr std::size_t kComponentAhead = 16;
  constexpr std::size_t kObjectAhead = 8;
  // A few hundred stay in the cache from one step to the next: asking would only cost.
  constexpr std::size_t kCrowdOutOfCache = 512;
  if (entries.size() < kCrowdOutOfCache) return;
  if (k + kComponentAhead < entries.size()) {
    if (const auto* c = entries[k + kComponentAhead].component()) __builtin_prefetch(c);
  }
  if (k + kObjectAhead < entries.size()) {
    if (const auto* c = entries[k + kObjectAhead].component()) {
      const char* o = reinterpret_cast<const char*>(&c->gameObject());
      for (std::size_t at = 0; at < sizeof(GameObject); at += 64) __builtin_prefetch(o + at);
    }
  }
}

bool contactLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) noexcept {
  return a0 != a1 ? a0 < a1 : b0 < b1;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not call back into it.
  for (ColliderEntry& e : colliders_) {
    if (e.collider) e.collider->registered_ = false;
  }
  for (BodyEntry& e : bodies_) {
    if (e.body) e.body->registered_ = false;
  }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& collider) {
  if (collider.registered_) return;
  std::uint32_t place = 0;
  collider.order_ = orderOf(collider, place);
  collider.id_ = ColliderId{collider.gameObject().id(), place};
  const ColliderEntry entry{collider.order_, &collider};
  if (colliders_.empty() || colliders_.back().order < entry.order) {
    colliders_.push_back(entry);
  } else {
    auto at =
        std::upper_bound(colliders_.begin(), colliders_.end(), entry,
                         [](const ColliderEntry& a, const ColliderEntry& b) { return a.order < b.order; });
    colliders_.insert(at, entry);
  }
  collider.registered_ = true;
  ++colliderTotal_;
}

void PhysicsWorld::remove(Collider& collider) noexcept {
  if (!collider.registered_) return;
  auto at = std::lower_bound(colliders_.begin(), colliders_.end(), collider.order_,
                             [](const ColliderEntry& e, std::uint64_t order) { return e.order < order; });
  if (at != colliders_.end() && at->collider == &collider) {
    at->collider = nullptr;
    holes_ = true;
  }
  collider.registered_ = false;
  --colliderTotal_;
}

void PhysicsWorld::add(Rigidbody& body) {
  if (body.registered_) return;
  std::uint32_t place = 0;
  body.order_ = orderOf(body, place);
  const BodyEntry entry{body.order_, &body};
  if (bodies_.empty() || bodies_.back().order < entry.order) {
    bodies_.push_back(entry);
  } else {
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), entry,
                               [](const BodyEntry& a, const BodyEntry& b) { return a.order < b.order; });
    bodies_.insert(at, entry);
  }
  const ObjectId id = body.gameObject().id();
  if (bodyByObject_.size() <= id.index) bodyByObject_.resize(id.index + 1);
  BodySlot& slot = bodyByObject_[id.index];
  if (!slot.body || slot.generation != id.generation) slot = BodySlot{id.generation, &body};
  body.registered_ = true;
  ++bodyTotal_;
}

void PhysicsWorld::remove(Rigidbody& body) noexcept {
  if (!body.registered_) return;
  auto at = std::lower_bound(bodies_.begin(), bodies_.end(), body.order_,
                             [](const BodyEntry& e, std::uint64_t order) { return e.order < order; });
  if (at != bodies_.end() && at->body == &body) {
    at->body = nullptr;
    holes_ = true;
  }
  const ObjectId id = body.gameObject().id();
  if (id.index < bodyByObject_.size() && bodyByObject_[id.index].body == &body) bodyByObject_[id.index] = {};
  body.registered_ = false;
  --bodyTotal_;
}

void PhysicsWorld::onObjectRemoving(GameObject& object, bool /*sceneUnload*/) {
  for (const auto& c : object.components()) {
    if (auto* collider = c->as<Collider>()) remove(*collider);
    if (auto* body = c->as<Rigidbody>()) remove(*body);
  }
}

void PhysicsWorld::onObjectActivated(GameObject& object) {
  // Contacts held from before the object went inactive are forgotten, so it meets everything afresh.
  const Transform& root = object.transform();
  std::erase_if(contacts_, [&](const Contact& c) {
    const Collider* a = c.a.get();
    const Collider* b = c.b.get();
    return !a || !b || a->transform().IsChildOf(root) || b->transform().IsChildOf(root);
  });
}

void PhysicsWorld::compact() {
  std::erase_if(colliders_, [](const ColliderEntry& e) { return e.collider == nullptr; });
  std::erase_if(bodies_, [](const BodyEntry& e) { return e.body == nullptr; });
  holes_ = false;
}

Rigidbody* PhysicsWorld::bodyOf(const GameObject& object) const noexcept {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const ObjectId id = t->gameObject().id();
    if (id.index < bodyByObject_.size()) {
      const BodySlot& slot = bodyByObject_[id.index];
      if (slot.body && slot.generation == id.generation) return slot.body;
    }
  }
  return nullptr;
}

bool PhysicsWorld::takesPart(const Collider* collider) const noexcept {
  // A collider joins once it has started, so no trigger callback reaches a copy before its Start: a copy
  // spawned during the Start step (a spawn zone filling its area) waits for the next frame.
  return collider && collider->registered_ && collider->enabled && collider->started() &&
         collider->gameObject().activeInHierarchy();
}

bool PhysicsWorld::inContact(const Collider& a, const Collider& b) const noexcept {
  const std::uint64_t lo = std::min(a.order_, b.order_);
  const std::uint64_t hi = std::max(a.order_, b.order_);
  auto at = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(lo, hi),
                             [](const Contact& c, const std::pair<std::uint64_t, std::uint64_t>& key) {
                               return contactLess(c.orderA, c.orderB, key.first, key.second);
                             });
  return at != contacts_.end() && at->orderA == lo && at->orderB == hi && at->a && at->b;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::onFixedStep(float dt) {
  if (holes_) compact();
  integrate(dt);
  // Which solids take part, and with which body, cannot change before the callbacks: nothing else runs.
  collectSolids();
  resolveSolids();
  findContacts();
  // Callbacks run only once the step is complete, so they never see half-solved state.
  dispatch(exits_, false);
  dispatch(enters_, true);
}

void PhysicsWorld::integrate(float dt) {
  for (std::size_t k = 0; k < bodies_.size(); ++k) {
    prefetchAhead(bodies_, k);
    Rigidbody* body = bodies_[k].body;
    if (!body || body->isKinematic || !body->gameObject().activeInHierarchy()) continue;
    if (body->useGravity) body->velocity += gravity * dt;
    if (!finite(body->velocity) || !finite(body->angularVelocity)) {
      if (!body->reportedBad_) {
        Debug::Log("Rigidbody on \"" + body->name() +
                   "\": velocity is not a finite number; the body stays put");
        body->reportedBad_ = true;
      }
      continue;
    }
    body->reportedBad_ = false;
    Transform& t = body->transform();
    if (body->velocity != Vector3(0.0f)) t.setPosition(t.position() + body->velocity * dt);
    // Most bodies never spin; a zero vector has no length to work out.
    if (body->angularVelocity != Vector3(0.0f)) {
      const float speed = glm::length(body->angularVelocity);
      if (speed > 0.0f) {
        t.setRotation(glm::angleAxis(speed * dt, body->angularVelocity / speed) * t.rotation());
      }
    }
  }
}

void PhysicsWorld::collectSolids() {
  solids_.clear();
  const std::uint64_t structure = engine_.structureVersion();
  for (const ColliderEntry& e : colliders_) {
    Collider* c = e.collider;
    if ((c && c->isTrigger) || !takesPart(c)) continue;
    Rigidbody* body = bodyOf(*c, structure);
    solids_.push_back(Proxy{c, body, e.order, false, body && !body->isKinematic});
  }
}

Rigidbody* PhysicsWorld::bodyOf(Collider& c, std::uint64_t structure) const noexcept {
  // The body a collider belongs to changes only with the tree's shape or its components.
  if (c.bodyVersion_ != structure) {
    c.body_ = bodyOf(c.gameObject());
    c.bodyVersion_ = structure;
  }
  return c.body_;
}

namespace {

[[gnu::noinline]] void reportBadBounds(Collider& c, bool& reported) {
  if (reported) return;
  Debug::Log("Collider on \"" + c.name() + "\": its bounds are not finite numbers; it takes no part");
  reported = true;
}

}  // namespace

inline bool PhysicsWorld::keepBox(Collider& c, const Bounds& b) {
  if (!finite(b.center) || !finite(b.extents)) {
    reportBadBounds(c, c.reportedBad_);
    return false;
  }
  c.reportedBad_ = false;
  boxes_.push_back(Broadphase::Box{b.min(), b.max()});
  return true;
}

void PhysicsWorld::gatherSolids() {
  proxies_.clear();
  boxes_.clear();
  for (const Proxy& solid : solids_) {
    if (keepBox(*solid.collider, solid.collider->bounds())) proxies_.push_back(solid);
  }
}

void PhysicsWorld::gatherAll() {
  proxies_.clear();
  boxes_.clear();
  const std::uint64_t structure = engine_.structureVersion();
  for (std::size_t k = 0; k < colliders_.size(); ++k) {
    prefetchAhead(colliders_, k);
    const ColliderEntry& e = colliders_[k];
    Collider* c = e.collider;
    if (!takesPart(c) || !keepBox(*c, c->bounds())) continue;
    Rigidbody* body = bodyOf(*c, structure);
    proxies_.push_back(Proxy{c, body, e.order, c->isTrigger, body && !body->isKinematic});
  }
}

void PhysicsWorld::resolveSolids() {
  // A push can shove a body into a solid it did not touch when the pass began; a few more passes catch
  // that (a row of bodies, or a float gap closing), and then the next step does.
  for (int pass = 0; pass < kSolverPasses; ++pass) {
    if (!pushOutOfSolids()) break;
  }
}

bool PhysicsWorld::pushOutOfSolids() {
  gatherSolids();
  const bool anyDynamic =
      std::any_of(proxies_.begin(), proxies_.end(), [](const Proxy& p) { return p.dynamic; });
  if (!anyDynamic) return false;
  solidsPhase_.findPairs(boxes_, pairs_);
  pushes_.clear();
  for (const auto& [i, j] : pairs_) {
    const Proxy& p = proxies_[i];
    const Proxy& q = proxies_[j];
    if (p.body && p.body == q.body) continue;
    if (p.dynamic && q.dynamic) {
      // Only the body resolved later moves, out of where the earlier one was pushed to; moving both
      // would push the first back into whatever it had just left.
      if (p.body->order_ < q.body->order_) {
        pushes_.push_back(Push{q.body->order_, j, i});
      } else {
        pushes_.push_back(Push{p.body->order_, i, j});
      }
    } else if (p.dynamic) {
      pushes_.push_back(Push{p.body->order_, i, j});
    } else if (q.dynamic) {
      pushes_.push_back(Push{q.body->order_, j, i});
    }
  }
  // Per body: out of other bodies first, out of fixed solids (static or kinematic) last, so those win.
  std::sort(pushes_.begin(), pushes_.end(), [&](const Push& a, const Push& b) {
    if (a.bodyOrder != b.bodyOrder) return a.bodyOrder < b.bodyOrder;
    const bool aFixed = !proxies_[a.other].dynamic;
    const bool bFixed = !proxies_[b.other].dynamic;
    if (aFixed != bFixed) return bFixed;
    if (a.self != b.self) return proxies_[a.self].order < proxies_[b.self].order;
    return proxies_[a.other].order < proxies_[b.other].order;
  });

  // Each body's push so far; a body pushed earlier in this pass is met where it was pushed to.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i].body) bodies_[i].body->slot_ = static_cast<std::uint32_t>(i);
  }
  shifts_.assign(bodies_.size(), Vector3(0.0f));
  auto boxOf = [&](std::uint32_t i) {
    Broadphase::Box b = boxes_[i];
    if (proxies_[i].dynamic) {
      b.min += shifts_[proxies_[i].body->slot_];
      b.max += shifts_[proxies_[i].body->slot_];
    }
    return b;
  };

  bool moved = false;
  for (std::size_t g = 0; g < pushes_.size();) {
    Rigidbody* body = proxies_[pushes_[g].self].body;
    Vector3& shift = shifts_[body->slot_];
    for (; g < pushes_.size() && proxies_[pushes_[g].self].body == body; ++g) {
      const Broadphase::Box own = boxOf(pushes_[g].self);
      const Broadphase::Box wall = boxOf(pushes_[g].other);
      int axis = -1;
      float depth = 0.0f;
      float side = 1.0f;
      for (int k = 0; k < 3; ++k) {
        const float down = own.max[k] - wall.min[k];  // move by -down to clear the low face
        const float up = wall.max[k] - own.min[k];    // move by +up to clear the high face
        if (down < 0.0f || up < 0.0f) {
          axis = -1;  // apart on this axis (an earlier push may have cleared it)
          break;
        }
        const float d = std::min(down, up);
        if (axis < 0 || d < depth) {
          axis = k;
          depth = d;
          side = down < up ? -1.0f : 1.0f;
        }
      }
      if (axis < 0) continue;
      shift[axis] += side * depth;
      if (body->velocity[axis] * side < 0.0f) body->velocity[axis] = 0.0f;
    }
    if (shift != Vector3(0.0f)) {
      Transform& t = body->transform();
      t.setPosition(t.position() + shift);
      moved = true;
    }
  }
  return moved;
}

void PhysicsWorld::findContacts() {
  gatherAll();
  contactsPhase_.findPairs(boxes_, pairs_);
  // Proxies are in creation order, so a pair (i < j) is already (earlier, later) and sorting contacts by
  // creation order is sorting pairs by place: counted by the first place, then the few of each by the
  // second.
  const std::size_t n = proxies_.size();
  pairStart_.assign(n + 1, 0);
  std::size_t kept = 0;
  for (Broadphase::Pair& pair : pairs_) {
    const Proxy& p = proxies_[pair.first];
    const Proxy& q = proxies_[pair.second];
    if ((!p.trigger && !q.trigger) || (!p.body && !q.body) || p.body == q.body) continue;
    pairs_[kept++] = pair;
    ++pairStart_[pair.first + 1];
  }
  pairs_.resize(kept);
  for (std::size_t i = 0; i < n; ++i) pairStart_[i + 1] += pairStart_[i];
  later_.resize(kept);
  for (const Broadphase::Pair& pair : pairs_) later_[pairStart_[pair.first]++] = pair.second;
  exits_.clear();
  enters_.clear();
  next_.clear();
  // This step's contacts come out in order and are merged with the held ones as they come.
  std::size_t held = 0;
  auto endHeld = [&] {
    // A contact lost because a side was removed, deactivated or disabled ends without a call.
    const Contact& c = contacts_[held++];
    if (takesPart(c.a.get()) && takesPart(c.b.get())) exits_.push_back(c);
  };
  std::uint32_t begin = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    // pairStart_[i] now ends place i's run.
    const std::uint32_t end = pairStart_[i];
    if (end - begin > 1) std::sort(later_.begin() + begin, later_.begin() + end);
    for (std::uint32_t k = begin; k < end; ++k) {
      const Proxy& lo = proxies_[i];
      const Proxy& hi = proxies_[later_[k]];
      while (held < contacts_.size() &&
             contactLess(contacts_[held].orderA, contacts_[held].orderB, lo.order, hi.order)) {
        endHeld();
      }
      if (held < contacts_.size() && contacts_[held].orderA == lo.order &&
          contacts_[held].orderB == hi.order) {
        // A contact held on keeps its handles: orders are never reused, so these are the same colliders.
        next_.push_back(contacts_[held++]);
      } else {
        next_.push_back(Contact{lo.order, hi.order, Ref<Collider>(lo.collider), Ref<Collider>(hi.collider)});
        enters_.push_back(next_.back());
      }
    }
    begin = end;
  }
  while (held < contacts_.size()) endHeld();
  contacts_.swap(next_);
}

void PhysicsWorld::dispatch(std::vector<Contact>& events, bool enter) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Ref<Collider> a = events[i].a;
    const Ref<Collider> b = events[i].b;
    if (Collider* ca = a.get(); ca && b) notify(*ca, *b, enter);
    if (Collider* cb = b.get(); cb && a) notify(*cb, *a, enter);
  }
  events.clear();
}

void PhysicsWorld::notify(Collider& self, Collider& other, bool enter) {
  const Ref<Collider> otherRef(other);
  auto deliver = [&](GameObject& target) {
    const Ref<GameObject> handle(target);
    // Index, not iterator: a callback may add components to this very object.
    for (std::size_t k = 0;; ++k) {
      GameObject* o = handle.get();
      if (!o || !o->activeInHierarchy() || !otherRef || k >= o->components().size()) return;
      Component* c = o->components()[k].get();
      if (!c->awoken()) continue;
      engine_.callGuarded([&] {
        if (enter) {
          c->OnTriggerEnter(other);
        } else {
          c->OnTriggerExit(other);
        }
      });
    }
  };
  GameObject& own = self.gameObject();
  Rigidbody* body = bodyOf(own);
  deliver(own);
  if (body && &body->gameObject() != &own) deliver(body->gameObject());
}

}  // namespace platform

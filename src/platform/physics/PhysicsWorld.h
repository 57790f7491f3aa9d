#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Engine;

/// The physics step, run after FixedUpdate at every fixed step:
///  1. integrate velocities of non-kinematic bodies (world space; gravity only where asked),
///  2. push dynamic bodies out of solid colliders of other bodies or of none, along the shallowest axis
///     of the boxes' overlap, and drop their velocity into the wall (of two dynamic bodies, the one made
///     later gives way; static and kinematic solids always win),
///  3. find trigger contacts (one side a trigger, one side with a body, not both of one body) and, after
///     the step, call OnTriggerExit for contacts that ended, then OnTriggerEnter for new ones.
/// Shapes meet by their world bounding boxes. A contact is reported to every component of the collider's
/// object (disabled ones too) and of its body's object if that is a parent; inactive objects hear nothing.
/// A collider takes part from the first step after it has started (so no copy hears a contact before its
/// Start). Removing or deactivating an object ends its contacts with no exit call; an object that comes back
/// starts afresh.
class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  /// Acceleration on bodies with useGravity, in units/s².
  Vector3 gravity{0.0f, Rigidbody::kGravity, 0.0f};

  void onFixedStep(float dt) override;
  void onObjectRemoving(GameObject& object, bool sceneUnload) override;
  void onObjectActivated(GameObject& object) override;

  [[nodiscard]] std::size_t colliderCount() const noexcept { return colliderTotal_; }
  [[nodiscard]] std::size_t bodyCount() const noexcept { return bodyTotal_; }
  /// Trigger contacts held after the last step.
  [[nodiscard]] std::size_t contactCount() const noexcept { return contacts_.size(); }
  /// Whether the two colliders were a trigger contact after the last step.
  [[nodiscard]] bool inContact(const Collider& a, const Collider& b) const noexcept;

 private:
  friend class Collider;
  friend class Rigidbody;

  static constexpr int kSolverPasses = 4;

  struct ColliderEntry {
    std::uint64_t order;
    Collider* collider;
    [[nodiscard]] const Collider* component() const noexcept { return collider; }
  };
  struct BodyEntry {
    std::uint64_t order;
    Rigidbody* body;
    [[nodiscard]] const Rigidbody* component() const noexcept { return body; }
  };
  struct BodySlot {
    std::uint32_t generation = 0;
    Rigidbody* body = nullptr;
  };
  // One collider taking part in this step.
  struct Proxy {
    Collider* collider;
    Rigidbody* body;  // attached body or null
    std::uint64_t order;
    bool trigger;
    bool dynamic;  // attached to a non-kinematic body
  };
  struct Contact {
    std::uint64_t orderA;  // orderA < orderB
    std::uint64_t orderB;
    Ref<Collider> a;
    Ref<Collider> b;
  };

  // A dynamic body's collider against a solid it overlaps.
  struct Push {
    std::uint64_t bodyOrder;
    std::uint32_t self;
    std::uint32_t other;
  };

  void add(Collider& collider);
  void remove(Collider& collider) noexcept;
  void add(Rigidbody& body);
  void remove(Rigidbody& body) noexcept;
  void compact();
  [[nodiscard]] Rigidbody* bodyOf(const GameObject& object) const noexcept;

  void integrate(float dt);
  /// The solids taking part in this step, in creation order.
  void collectSolids();
  /// The world boxes of those solids as they stand now, into proxies_ and boxes_.
  void gatherSolids();
  /// Every collider taking part and its world box, into proxies_ and boxes_.
  void gatherAll();
  /// Adds the collider's box to boxes_ unless it is not finite (said once in the log); whether it did.
  bool keepBox(Collider& collider, const Bounds& bounds);
  [[nodiscard]] Rigidbody* bodyOf(Collider& collider, std::uint64_t structure) const noexcept;
  void resolveSolids();
  /// One pass of pushes; whether any body moved.
  bool pushOutOfSolids();
  void findContacts();
  void dispatch(std::vector<Contact>& events, bool enter);
  void notify(Collider& self, Collider& other, bool enter);
  [[nodiscard]] bool takesPart(const Collider* collider) const noexcept;

  Engine& engine_;
  std::vector<ColliderEntry> colliders_;  // by creation order; removed ones null until compacted
  std::vector<BodyEntry> bodies_;
  std::vector<BodySlot> bodyByObject_;  // by object index: the first body on that object
  std::size_t colliderTotal_ = 0;
  std::size_t bodyTotal_ = 0;
  bool holes_ = false;

  // One per box set: each keeps the order its last call sorted, which the next call starts from.
  Broadphase solidsPhase_;     // the solids being pushed apart
  Broadphase contactsPhase_;   // every collider, triggers too
  std::vector<Proxy> solids_;  // this step's solids, kept through its passes
  std::vector<Proxy> proxies_;
  std::vector<Broadphase::Box> boxes_;
  std::vector<Broadphase::Pair> pairs_;
  std::vector<std::uint32_t> pairStart_;  // by proxy: where its contacts with later proxies begin
  std::vector<std::uint32_t> later_;      // the later proxy of each contact, grouped by the earlier
  std::vector<Push> pushes_;
  std::vector<Vector3> shifts_;    // by place in bodies_
  std::vector<Contact> contacts_;  // sorted by (orderA, orderB)
  std::vector<Contact> next_;
  std::vector<Contact> exits_;
  std::vector<Contact> enters_;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/Frustum.h"
#include "platform/core/EngineModule.h"
#include "platform/core/ObjectId.h"
#include "platform/core/ObjectWatcher.h"
#include "platform/math/Bounds.h"

namespace platform {

class Camera;
class Engine;
class GameObject;
class Renderer;
class Transform;

/// Frame step 6: tests every renderer against every enabled camera and sends OnBecameVisible /
/// OnBecameInvisible to every component of an object whose seen-by-any-camera state changed. An object
/// removed or deactivated while seen is told it became invisible (so visible counts stay balanced); a
/// whole-scene unload tells nobody. Also the front end's list of what to draw.
///
/// A box keeps its last answer until it could change: objects tell the system when they move or are
/// switched on or off and renderers when their shape changes, and a box is tested again only then, or
/// once the cameras moved more than its clearance at its last test (how far it was from the views'
/// edges). A frame looks at the objects that told, at the clearances in one array of numbers, and at
/// the enabled flags of the renderers whose boxes are in view (a box out of view is unseen whatever its
/// renderer says), and at nothing else.
class VisibilitySystem : public EngineModule, ObjectWatcher {
 public:
  explicit VisibilitySystem(Engine& engine);
  ~VisibilitySystem() override;
  VisibilitySystem(const VisibilitySystem&) = delete;
  VisibilitySystem& operator=(const VisibilitySystem&) = delete;

  void onVisibility() override;
  void onObjectRemoving(GameObject& object, bool sceneUnload) override;

  /// Enabled renderers on active objects, in creation order. Valid until objects change.
  [[nodiscard]] const std::vector<Renderer*>& renderers() const;
  /// Enabled cameras on active objects, in creation order. Valid until objects change.
  [[nodiscard]] const std::vector<Camera*>& cameras() const;
  /// Every attached camera, active or not, in creation order.
  [[nodiscard]] const std::vector<Camera*>& allCameras() const noexcept { return allCameras_; }

  /// Whether the object counted as seen at the last visibility step.
  [[nodiscard]] bool isSeen(const GameObject& object) const;

  // Registration, called by Renderer and Camera as they attach and detach.
  void add(Renderer& renderer);
  void remove(Renderer& renderer);
  void add(Camera& camera);
  void remove(Camera& camera);
  /// A field the renderer's bounds depend on changed.
  void reshaped(const Renderer& renderer) noexcept;

 private:
  // One per object that carries renderers, in the objects' creation order; its renderers' records are
  // slots_[first, first + count), in the order they were added.
  struct Tracked {
    ObjectId id;
    std::uint64_t sequence;
    GameObject* object;
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t live;    // slots of that range still holding a renderer
    std::uint32_t handle;  // what the object tells its changes with: handles_[handle] is this record
    bool seen;
  };
  // One per renderer, side by side with the others.
  struct Slot {
    Renderer* renderer;  // null once removed, until the next compaction
    // The camera state of the last test; kUntested: the next test is a real one; kAsleep: the object is
    // inactive, so the renderer is unseen without a look.
    std::uint64_t tested;
    bool inView;   // the box against the cameras at the last test
    bool visible;  // in view and enabled, as the renderer has it
  };
  // The rest, read by a test or when the box changes.
  struct Box {
    Bounds bounds;
    std::uint64_t transformVersion;
    std::uint64_t shapeVersion;
    double turnedAtTest;    // turnedNormal_ at the last test
    float reach;            // how much a turn of the planes' normals moves the box's plane tests
    std::uint32_t handle;   // the object's Tracked
    std::uint32_t viewPos;  // where in inView_, while in view
    float slackReach;       // the largest reach since the last test, which the rounding slack covers
  };
  static constexpr std::uint64_t kUntested = 0;
  static constexpr std::uint64_t kAsleep = ~0ull;
  struct Change {
    ObjectId id;
    bool visible;
  };

  void objectChanged(GameObject& object, std::uint32_t handle) noexcept override;
  Tracked* find(const GameObject& object);
  const Tracked* find(const GameObject& object) const;
  /// Drops removed renderers' slots and puts renderers added out of order in their places.
  void compact() const;
  /// A record for a new object, whose changes are told from now on.
  [[nodiscard]] Tracked track(GameObject& object, std::uint32_t first) const;
  /// A new record at the end of these, untested, its object watched from now on with the handle of its
  /// Tracked.
  void startSlot(Renderer& renderer, std::uint32_t handle, std::vector<Slot>& slots, std::vector<Box>& boxes,
                 std::vector<double>& expiries) const;
  /// Tests again the renderers of the objects that told of a move or a switch since the last step.
  void takeChanges();
  void prefetchChanged(std::uint32_t index) const;
  /// Works out slot i's box again if it is out of date and tests it: whether it is in view.
  bool retest(std::uint32_t i, const Transform& transform);
  /// Slot i's object moved or its shape changed: the box is worked out again, and tested only if its move
  /// used up what was left of its clearance.
  void follow(std::uint32_t i, const Transform& transform);
  /// Tests slot i's box as it is against every camera: whether it is in view.
  bool test(std::uint32_t i);
  /// Slot i's answer from its box's and its renderer's; a change marks its object for the step's end.
  void settle(std::uint32_t i);
  /// Lists slot i among the boxes in view, or takes it off.
  void listInView(std::uint32_t i, bool inView) const;
  /// The cameras turned: each clearance is worked out again for the turn so far.
  void foldTurn();
  void moveCameras();
  void dispatch(GameObject& object, bool visible);

  Engine& engine_;
  // Mutable: the draw list is asked for between steps and must list renderers added since.
  mutable std::vector<Tracked> tracked_;
  mutable std::vector<Slot> slots_;
  mutable std::vector<Box> boxes_;          // beside slots_
  mutable std::vector<Renderer*> pending_;  // added out of order, not yet given a slot
  mutable bool dirty_ = false;              // holes or pending renderers wait for compact()
  mutable std::vector<Tracked> spareTracked_;
  mutable std::vector<Slot> spareSlots_;
  mutable std::vector<Box> spareBoxes_;
  mutable std::vector<std::uint32_t> handles_;  // a Tracked's index by its handle (~0: free)
  mutable std::vector<std::uint32_t> freeHandles_;
  std::vector<std::uint32_t> changed_;  // handles of objects that told of a move or a switch
  // Beside slots_: the cameras' total move (movedDistance_) at which the slot's inView may change.
  mutable std::vector<double> expiries_;
  mutable std::vector<double> spareExpiries_;
  mutable std::vector<std::uint32_t> inView_;  // the slots whose boxes are in view
  mutable bool untested_ = false;              // slots wait for a first test
  std::vector<std::uint32_t> touched_;         // handles of objects whose seen may have changed
  std::vector<std::uint32_t> due_;
  std::vector<Camera*> allCameras_;
  std::vector<Frustum> frustums_;
  std::vector<Frustum> lastFrustums_;
  // The cameras' states: a new one whenever the enabled cameras' frustums change. Running totals over
  // them: the most any plane's distance changed in each step, and the most any plane's normal changed
  // (summed over its three axes); a test's clearance holds while the totals grew by less.
  std::uint64_t camerasState_ = 1;
  std::uint64_t dueState_ = 0;  // the state the clearances were last looked at in
  bool otherCameras_ = false;   // the set of cameras changed this step
  bool turned_ = false;         // and they turned
  double movedDistance_ = 0.0;
  double turnedNormal_ = 0.0;
  float distanceScale_ = 0.0f;  // the largest plane distance, for rounding slack
  double motion_ = 0.0;         // movedDistance_ and the rounding slack of this state
  std::vector<Change> changes_;
  mutable std::vector<Renderer*> drawList_;
  mutable std::vector<Camera*> activeCameras_;
};

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/camera/Frustum.h"
#include "platform/core/EngineModule.h"
#include "platform/core/ObjectId.h"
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
/// whole-scene unload tells nobody. Also the front end's list of what to draw. A renderer is tested again
/// only when its box moved, or a camera moved more than the box's clearance at its last test (how far it
/// was from the views' edges); otherwise it keeps its last answer.
class VisibilitySystem : public EngineModule {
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

 private:
  // One per object that carries renderers, in the objects' creation order; its renderers' records are
  // slots_[first, first + count), in the order they were added.
  struct Tracked {
    ObjectId id;
    std::uint64_t sequence;
    GameObject* object;
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t live;  // slots of that range still holding a renderer
    bool seen;
  };
  // What the step keeps of one renderer, side by side with the others so the step reads them in a row.
  struct Slot {
    Renderer* renderer;  // null once removed, until the next compaction
    std::uint64_t transformVersion;
    std::uint64_t shapeVersion;
    std::uint64_t testedCameras;  // camerasState_ at the last test; 0: the next test is a real one
    Bounds bounds;
    float clearance;  // how far the cameras' planes may move before that test's answer could change
    float reach;      // how much a turn of the planes' normals moves the box's plane tests
    bool visible;
  };
  // The enabled cameras' frustums as they were at one camera state.
  struct CameraState {
    std::vector<Frustum> frustums;
    float distanceScale = 0.0f;  // the largest plane distance, for rounding slack
    // Running totals over the camera states so far: the most any plane's distance changed in each step,
    // and the most any plane's normal changed (summed over its three axes).
    double movedDistance = 0.0;
    double turnedNormal = 0.0;
  };
  // How far the planes may have moved from an earlier camera state to the current one.
  struct Drift {
    float distance = 0.0f;  // along the normals (rounding slack included)
    float normal = 0.0f;    // of the normals, summed over their three axes
  };
  static constexpr std::uint64_t kCameraStates = 64;  // camera states a clearance is measured against
  struct Change {
    ObjectId id;
    bool visible;
  };

  Tracked* find(const GameObject& object);
  const Tracked* find(const GameObject& object) const;
  /// Drops removed renderers' slots and puts renderers added out of order in their places.
  void compact() const;
  /// Works out the renderer's box again if it is out of date and tests it against every camera.
  bool retest(Slot& slot, const Renderer& renderer, const Transform& transform);
  /// Whether the cameras moved less than the slot's clearance since its last test.
  [[nodiscard]] bool stillHolds(const Slot& slot) const {
    if (slot.testedCameras == 0 || camerasState_ - slot.testedCameras >= kCameraStates) return false;
    const Drift& drift = drifts_[slot.testedCameras % kCameraStates];
    // Written so that an unknown drift (infinite) never holds.
    return drift.distance + (drift.normal > 0.0f ? drift.normal * slot.reach : 0.0f) < slot.clearance;
  }
  void measureDrifts();
  void dispatch(GameObject& object, bool visible);

  Engine& engine_;
  // Mutable: the draw list is asked for between steps and must list renderers added since.
  mutable std::vector<Tracked> tracked_;
  mutable std::vector<Slot> slots_;
  mutable std::vector<Renderer*> pending_;  // added out of order, not yet given a slot
  mutable bool dirty_ = false;              // holes or pending renderers wait for compact()
  mutable std::vector<Tracked> spareTracked_;
  mutable std::vector<Slot> spareSlots_;
  std::vector<Camera*> allCameras_;
  std::vector<Frustum> frustums_;
  std::uint64_t camerasState_ = 1;                   // changes whenever the enabled cameras' frustums do
  std::array<CameraState, kCameraStates> states_{};  // state s at s % kCameraStates
  std::array<Drift, kCameraStates> drifts_{};        // from state s to the current one, at s % kCameraStates
  std::vector<Change> changes_;
  mutable std::vector<Renderer*> drawList_;
  mutable std::vector<Camera*> activeCameras_;
};

}  // namespace platform

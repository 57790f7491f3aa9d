#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/Frustum.h"
#include "platform/core/EngineModule.h"
#include "platform/core/ObjectId.h"

namespace platform {

class Camera;
class Engine;
class GameObject;
class Renderer;

/// Frame step 6: tests every renderer against every enabled camera and sends OnBecameVisible /
/// OnBecameInvisible to every component of an object whose seen-by-any-camera state changed. An object
/// removed or deactivated while seen is told it became invisible (so visible counts stay balanced); a
/// whole-scene unload tells nobody. Also the front end's list of what to draw. A renderer is tested again
/// only when its box or a camera moved; otherwise it keeps its last answer.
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
  // One per object that carries renderers; kept in the objects' creation order.
  struct Tracked {
    ObjectId id;
    std::uint64_t sequence;
    GameObject* object;
    std::vector<Renderer*> renderers;
    bool seen = false;
  };
  struct Change {
    ObjectId id;
    bool visible;
  };

  Tracked* find(const GameObject& object);
  const Tracked* find(const GameObject& object) const;
  void dispatch(GameObject& object, bool visible);

  Engine& engine_;
  std::vector<Tracked> tracked_;
  std::vector<Camera*> allCameras_;
  std::vector<Frustum> frustums_;
  std::vector<Frustum> lastFrustums_;
  std::uint64_t camerasState_ = 1;  // changes whenever the enabled cameras' frustums do
  std::vector<Change> changes_;
  mutable std::vector<Renderer*> drawList_;
  mutable std::vector<Camera*> activeCameras_;
};

}  // namespace platform

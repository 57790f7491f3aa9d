#pragma once

namespace platform {

class GameObject;

/// A subsystem that plugs into the frame loop (physics, cameras, animation, UI ...). Each hook is one
/// step of the frame; a module overrides the ones it needs.
class EngineModule {
 public:
  virtual ~EngineModule() = default;

  /// After FixedUpdate of every component, once per fixed step.
  virtual void onFixedStep(float /*dt*/) {}
  /// Pointer events of this frame, before Update.
  virtual void onInput() {}
  /// After Update and the scheduled calls, before LateUpdate.
  virtual void onAnimate(float /*dt*/) {}
  /// After LateUpdate.
  virtual void onVisibility() {}
  /// Before OnGUI of every component.
  virtual void onGuiBegin() {}
  /// An object (and so its components) is about to go; `sceneUnload` is true when the whole scene goes.
  virtual void onObjectRemoving(GameObject& /*object*/, bool /*sceneUnload*/) {}
  /// An object was switched from inactive to active (SetActive(true)).
  virtual void onObjectActivated(GameObject& /*object*/) {}
  /// A new scene was built and awoken.
  virtual void onSceneLoaded() {}
};

}  // namespace platform

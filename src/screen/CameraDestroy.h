#pragma once

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace platform {
class CanvasScaler;
}

/// On a scene's camera: picks the 16:9 or the tall layout once, at start. On anything else that should
/// not outlive the screen (the cannon's bullets): removes its object once no camera sees it, and turns a
/// cannon bullet's hit on an enemy into an explosion.
class CameraDestroy : public platform::Component {
 public:
  /// The explosion spawned where a cannon bullet hits an enemy.
  platform::PrefabRef boomEffect;

 private:
  /// The title menu's canvas scaler on "FirstMenu".
  platform::Ref<platform::CanvasScaler> firstMenu;

 public:
  void Start() override;
  void OnBecameInvisible() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// The title canvas's width-or-height match for a tall screen of this aspect ratio.
  [[nodiscard]] static float calulateRatio(float myRatio);

 private:
  void gameSceneLayout();
  void titleLayout();
  void workshopLayout();
};

#pragma once

#include "scenes/ObjectNames.h"

namespace platform {
class Engine;
}

/// "Scene1", where a run is played: the run director and stats table, the scrolling track with its
/// cameras and volumes, the cannon, the screen and its menus, the frame-rate overlay and the
/// interstitial ad controller.
class GameScene {
 public:
  static constexpr const char* kName = object_names::kRunScene;
  static void Build(platform::Engine& engine);
};

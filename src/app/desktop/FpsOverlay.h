#pragma once

namespace platform {
class Engine;
}

/// --show-fps: every scene shows the game's frame-rate overlay (`FpsViewer`). A scene that already
/// shows one keeps it as it is ("Scene1" builds its own); a scene without one gets one of ours, which
/// goes with the scene.
class FpsOverlay {
 public:
  /// From the next scene load on; call before the first scene loads.
  static void ShowInEveryScene(platform::Engine& engine);
  /// Adds the overlay to the active scene now unless it shows one already.
  static void Ensure(platform::Engine& engine);
};

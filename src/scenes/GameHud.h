#pragma once

#include "cannon/CanonMovement.h"
#include "platform/core/Engine.h"
#include "scenes/GameTemplates.h"

/// The game scene's screen: score and coin labels, the cannon's bars, the joystick and the fire button,
/// the pause and camera buttons, and the pause and game-over menus.
class GameHud {
 public:
  /// Builds it all under the canvas "Canvas" and hands the cannon its bars and images.
  static void Build(platform::Engine& engine, const GameTemplates& templates, CanonMovement& cannon);
  /// The game-over menu's VER button, under `gameOverMenu` ("MenuGameOver"). Only a front end that keeps
  /// replays adds it, once the run is over, so the game scene itself stays as every run builds it.
  static platform::GameObject& AddWatchButton(platform::GameObject& gameOverMenu);
};

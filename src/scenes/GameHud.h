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
};

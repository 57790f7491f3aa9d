#pragma once

#include "platform/camera/Renderer.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

/// Shows an enemy's or the boss's health bar in the world: the UI image the game logic fills is mirrored
/// by a flat box above the enemy that shrinks from the right as the fill drops.
class WorldBar : public platform::Component {
 public:
  /// The bar the game logic fills.
  platform::Ref<platform::Image> source;
  /// The box that shows it; its x scale and offset follow the fill.
  platform::Ref<platform::Renderer> fill;
  /// Full length of the bar along the fill's x axis.
  float length = 1.0f;

  void LateUpdate() override;
};

#pragma once

#include "platform/core/Prefab.h"

/// The short-lived bursts: the cannon's muzzle flash, the coin splash, the explosion, and the flash the
/// boss arrives with.
class EffectTemplates {
 public:
  /// "Vfx_Muzzle": a yellow flash along the shot.
  [[nodiscard]] static platform::PrefabRef Muzzle();
  /// "ScrewSplash": golden sparks where a coin is picked up.
  [[nodiscard]] static platform::PrefabRef ScrewSplash();
  /// "Vfx_Boom " (the trailing blank is part of the name its copies are cleaned up by).
  [[nodiscard]] static platform::PrefabRef Boom();
  /// "Vfx_BossAppear": a wide burst under the boss as it arrives; it goes once the view has passed it.
  [[nodiscard]] static platform::PrefabRef BossAppear();
};

#pragma once

#include <vector>

#include "app/sound/SoundBank.h"
#include "render/EffectBurst.h"

/// The sounds of what the player sees burst on screen: a shot for a muzzle flash, an explosion for a
/// blast, a coin for a screw picked up.
class SoundEffects {
 public:
  /// The sound for a burst of this kind.
  [[nodiscard]] static Sound For(render::EffectKind kind) noexcept;
  /// Each kind's sound at most once (a volley of flashes is one shot, not a roar), in the bursts' order.
  [[nodiscard]] static std::vector<Sound> FromBursts(const std::vector<render::EffectBurst>& started);
};

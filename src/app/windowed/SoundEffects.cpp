/*
 * Turns bursts into sounds, dropping repeats by linear search, which is cheap with three possible
 * sounds.
 */
#include "app/windowed/SoundEffects.h"

#include <algorithm>

Sound SoundEffects::For(render::EffectKind kind) noexcept {
  switch (kind) {
    case render::EffectKind::Muzzle:
      return Sound::Shot;
    case render::EffectKind::Boom:
      return Sound::Explosion;
    case render::EffectKind::ScrewSplash:
      return Sound::Coin;
  }
  return Sound::Shot;
}

std::vector<Sound> SoundEffects::FromBursts(const std::vector<render::EffectBurst>& started) {
  std::vector<Sound> out;
  for (const render::EffectBurst& burst : started) {
    const Sound s = For(burst.kind);
    // Muzzle, Boom, Muzzle gives Shot, Explosion: the first occurrence sets the place.
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  }
  return out;
}

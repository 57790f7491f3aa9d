#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "render/EffectBurst.h"

/// Short sounds for what the player sees burst on screen: a shot for a muzzle flash, an explosion for a
/// blast, a coin for a screw picked up. The notes come from the menus' music synthesiser; the explosion
/// is shaped further (a falling low-pass and a decay) so it booms instead of hissing.
class SoundEffects {
 public:
  /// How loud the effects play next to the music (0..1).
  static constexpr float kVolume = 0.55f;

  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> Shot();
  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> Explosion();
  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> Coin();
  /// The sound for a burst of this kind.
  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> For(render::EffectKind kind);

  /// Plays each kind at most once per call (a volley of flashes is one shot, not a roar).
  static void PlayBursts(const std::vector<render::EffectBurst>& started, platform::AudioBackend& backend);
};

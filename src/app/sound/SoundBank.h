#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

/// Every short sound the game makes besides the music.
enum class Sound : std::uint8_t {
  Shot,
  Explosion,
  Coin,
  CannonHit,
  HealthPickup,
  AmmoPickup,
  DoublePickup,
  LevelUp,
  BossArrives,
  BossDefeated,
  RocketLaunch,
  GameOver,
  MenuClick,
  Refused,
  Purchase,
  LowHealth,
  LowAmmo,
};

/// The game's sound effects, synthesised in code from note lists (no audio files), mono at the music's
/// sample rate, so every front end with a sound device plays the same clips. Each clip is rendered on
/// first use and shared after that.
class SoundBank {
 public:
  static constexpr int kCount = static_cast<int>(Sound::LowAmmo) + 1;
  /// The loudest sample of any clip: clips leave headroom of their own before mixing.
  static constexpr float kClipPeak = 0.9f;

  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> Clip(Sound sound);
  /// The clip's name, as in logs and tests ("LevelUp").
  [[nodiscard]] static const char* Name(Sound sound) noexcept;
  /// How loud it plays (0..1) before the mixer takes headroom into account: clicks stay under blasts.
  [[nodiscard]] static float Volume(Sound sound) noexcept;
};

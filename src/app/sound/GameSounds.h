#pragma once

#include <memory>
#include <vector>

#include "app/sound/GameCues.h"
#include "app/sound/SoundBank.h"
#include "app/sound/SoundMixer.h"

namespace platform {
class Engine;
}

/// The game's sound effects for a front end with a sound device: after each frame it takes the moments
/// GameCues saw and the ones the front end adds (its drawn bursts), most important first, and plays them
/// through the mixer on the engine's sound backend, over the music.
class GameSounds {
 public:
  explicit GameSounds(platform::Engine& engine) : engine_(engine), cues_(engine) {}

  /// Call after each engine frame. `extra`: sounds the front end saw itself (shots, blasts, screws).
  void afterFrame(const std::vector<Sound>& extra = {});

  /// What the last call asked for, most important first, and what of it the mixer let through.
  [[nodiscard]] const std::vector<Sound>& lastAsked() const noexcept { return asked_; }
  [[nodiscard]] const std::vector<Sound>& lastPlayed() const noexcept { return played_; }
  [[nodiscard]] const SoundMixer& mixer() const noexcept { return mixer_; }

  /// Lower plays first and so gets room first: the end of a run before a click, a hit before a shot.
  [[nodiscard]] static int Rank(Sound sound) noexcept;

 private:
  platform::Engine& engine_;
  GameCues cues_;
  SoundMixer mixer_;
  std::vector<Sound> asked_;
  std::vector<Sound> played_;
  // The music's loudest sample, measured once per clip.
  std::shared_ptr<const platform::AudioClip> bedClip_;
  float bedPeak_ = 0.0f;
};

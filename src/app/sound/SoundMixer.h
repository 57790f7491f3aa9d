#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

/// Keeps the mixed sound under full scale, so a busy moment (a volley, two blasts and a coin in one frame)
/// never clips. Every effect goes through `admit`, which knows what is still playing and how loud each of
/// those clips can still get from where it is now; a new sound gets its wanted volume when it fits under
/// the ceiling, less when it does not, and is left out when too little room is left to hear it.
/// The music, played elsewhere, is a steady bed that the effects fit over.
class SoundMixer {
 public:
  /// The mixed peak never goes above this (full scale is 1).
  static constexpr float kCeiling = 0.98f;
  /// A sound that would play quieter than this is left out.
  static constexpr float kQuietest = 0.08f;
  /// How far a device may start a voice after we asked; the bound allows for it.
  static constexpr double kStartSlack = 0.05;

  /// The loudest the bed (the music) can be: its clip's peak times its volume.
  void setBed(float level) noexcept { bed_ = level; }
  [[nodiscard]] float bed() const noexcept { return bed_; }

  /// The volume at which to start `clip` at `now` (seconds on any steady clock), or 0 to leave it out.
  /// An admitted clip counts against the ceiling until it has played out.
  float admit(double now, const std::shared_ptr<const platform::AudioClip>& clip, float volume);
  /// Admits the clip and, when it fits, plays it on `backend`; returns its voice or 0.
  platform::VoiceId play(platform::AudioBackend& backend, double now,
                         const std::shared_ptr<const platform::AudioClip>& clip, float volume);

  /// The most the mix can reach from `now` on: the bed plus each playing voice's loudest remaining part.
  [[nodiscard]] float headroomUsed(double now) const;
  /// Voices still counted.
  [[nodiscard]] int voices() const noexcept { return static_cast<int>(voices_.size()); }

  /// The loudest absolute sample of the clip.
  [[nodiscard]] static float Peak(const platform::AudioClip& clip);

 private:
  struct Voice {
    std::shared_ptr<const platform::AudioClip> clip;
    double start = 0.0;
    float volume = 0.0f;
  };
  /// The loudest sample of `clip` from `seconds` in to its end.
  [[nodiscard]] float remainingPeak(const platform::AudioClip& clip, double seconds) const;
  [[nodiscard]] const std::vector<float>& envelope(const platform::AudioClip& clip) const;

  std::vector<Voice> voices_;
  float bed_ = 0.0f;
  // Per clip: the loudest sample from each block of samples to the end.
  mutable std::map<const platform::AudioClip*,
                   std::pair<std::weak_ptr<const platform::AudioClip>, std::vector<float>>>
      envelopes_;
};

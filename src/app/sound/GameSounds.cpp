/*
 * Joins the sounds noticed in the game with those passed in, orders them by rank, and offers them
 * to the mixer one by one. Before that it adds up the peaks of the playing music sources, because
 * the mixer needs the bed level to know how much room is left.
 */
#include "app/sound/GameSounds.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

int GameSounds::Rank(Sound sound) noexcept {
  constexpr Sound kOrder[] = {Sound::GameOver,     Sound::BossDefeated, Sound::BossArrives, Sound::LevelUp,
                              Sound::CannonHit,    Sound::LowHealth,    Sound::Refused,     Sound::Purchase,
                              Sound::HealthPickup, Sound::DoublePickup, Sound::AmmoPickup,  Sound::LowAmmo,
                              Sound::Explosion,    Sound::RocketLaunch, Sound::Coin,        Sound::MenuClick,
                              Sound::Shot};
  const auto* at = std::find(std::begin(kOrder), std::end(kOrder), sound);
  // The position is the rank: GameOver gives 0 and Shot 16.
  return static_cast<int>(at - std::begin(kOrder));
}

void GameSounds::afterFrame(const std::vector<Sound>& extra) {
  asked_ = cues_.afterFrame();
  for (Sound s : extra) {
    if (std::find(asked_.begin(), asked_.end(), s) == asked_.end()) asked_.push_back(s);
  }
  std::stable_sort(asked_.begin(), asked_.end(), [](Sound a, Sound b) { return Rank(a) < Rank(b); });
  played_.clear();

  // The music plays through the engine's sources; the effects fit over it.
  float bed = 0.0f;
  for (platform::AudioSource* source : engine_.FindObjectsOfType<platform::AudioSource>()) {
    if (!source->isPlaying() || !source->clip) continue;
    // Peak scans the whole clip, so it's measured again only when the clip changes.
    if (source->clip != bedClip_) {
      bedClip_ = source->clip;
      bedPeak_ = SoundMixer::Peak(*bedClip_);
    }
    // A clip peaking at 0.8 played at volume 0.5 adds 0.4.
    bed += source->volume * bedPeak_;
  }
  mixer_.setBed(bed);
  platform::AudioBackend& backend = engine_.module<platform::AudioSystem>().backend();
  const double now = engine_.time().realtime;
  for (Sound s : asked_) {
    if (mixer_.play(backend, now, SoundBank::Clip(s), SoundBank::Volume(s)) != 0) played_.push_back(s);
  }
}

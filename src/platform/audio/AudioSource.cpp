#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioSource::Play() {
  gameObject().engine().module<AudioSystem>().play(*this);
}

void AudioSource::Stop() {
  gameObject().engine().module<AudioSystem>().stop(*this);
}

void AudioSource::Awake() {
  if (playOnAwake && clip && enabled) {
    autoPlayed_ = true;
    Play();
  }
}

void AudioSource::Start() {
  // The clip may have been set after Awake (AddComponent wakes a component at once); a source that was
  // already played by hand is left alone.
  if (autoPlayed_) return;
  autoPlayed_ = true;
  if (playOnAwake && clip && !isPlaying()) Play();
}

void AudioSource::onAttached() {
  gameObject().engine().module<AudioSystem>().add(*this);
}

void AudioSource::onDetached() {
  if (auto* system = gameObject().engine().findModule<AudioSystem>()) system->remove(*this);
}

}  // namespace platform

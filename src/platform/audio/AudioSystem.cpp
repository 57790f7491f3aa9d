/*
 * Tracks which sources are playing and for how long, and passes starts, stops and changed settings
 * to a replaceable backend. A source counts as playing while its voice_ is non-zero. onVisibility
 * advances positions by unscaled time and ends clips by that clock, without asking the backend.
 * Muting combines the user's choice with whether an active, enabled listener exists.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

namespace platform {

namespace {
VoiceSettings settingsOf(const AudioSource& s) {
  // A NaN would pass through clamp and, being unequal to itself, make the settings look changed on
  // every pass.
  const float v = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
  return {v, s.loop};
}
bool operator!=(const VoiceSettings& a, const VoiceSettings& b) {
  return a.volume != b.volume || a.loop != b.loop;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<SilentAudioBackend>()) {
  refreshMute(true);
}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) stop(*s);
}

void AudioSystem::onVisibility() {
  refreshMute(false);
  const float dt = engine_.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) {
    if (!s->isActiveAndEnabled()) {
      stop(*s);
      s->wasActive_ = false;
      continue;
    }
    if (!s->wasActive_) {
      s->wasActive_ = true;
      // Coming back to life replays a play-on-awake source, as enabling one does.
      if (s->playOnAwake && s->clip && s->awoken() && !s->isPlaying()) {
        // Start returns early once this is set, so it does not play the clip a second time.
        s->autoPlayed_ = true;
        play(*s);
      }
    }
    if (!s->isPlaying()) continue;
    const float length = s->playing_ ? s->playing_->length() : 0.0f;
    s->position_ += dt;
    if (s->position_ >= length) {
      // A zero length ends even a looping clip, since fmod by zero gives NaN.
      if (!s->loop || length <= 0.0f) {
        stop(*s);
        continue;
      }
      // In a looping 2 s clip, position 1.9 plus a 0.3 step gives 2.2 and wraps to 0.2; the voice
      // keeps running.
      s->position_ = std::fmod(s->position_, length);
    }
    const VoiceSettings now = settingsOf(*s);
    if (now != s->sent_) {
      backend_->update(s->voice_, now);
      s->sent_ = now;
    }
  }
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Voice ids belong to the backend that issued them, so the old one stops them before it is
  // replaced. voice_ stays non-zero to mark the sources the second loop restarts, from the
  // beginning.
  for (AudioSource* s : sources_) {
    if (s->isPlaying()) backend_->stop(s->voice_);
  }
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  backend_->setMasterVolume(masterVolume_);
  refreshMute(true);
  for (AudioSource* s : sources_) {
    if (!s->isPlaying()) continue;
    s->sent_ = settingsOf(*s);
    s->voice_ = backend_->play(s->playing_, s->sent_);
    s->position_ = 0.0f;
  }
}

void AudioSystem::setMasterVolume(float volume) {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::setMuted(bool muted) {
  userMuted_ = muted;
  refreshMute(false);
}

void AudioSystem::play(AudioSource& source) {
  if (!source.clip) {
    Debug::Log("AudioSource on \"" + source.name() + "\" has no clip to play");
    return;
  }
  if (!source.isActiveAndEnabled()) {
    Debug::Log("AudioSource on \"" + source.name() + "\" cannot play while it is disabled or inactive");
    return;
  }
  if (source.isPlaying()) backend_->stop(source.voice_);
  // Holding the clip here keeps the length check on what is sounding, even if source.clip is
  // reassigned meanwhile.
  source.playing_ = source.clip;
  source.sent_ = settingsOf(source);
  source.voice_ = backend_->play(source.playing_, source.sent_);
  source.position_ = 0.0f;
}

void AudioSystem::stop(AudioSource& source) {
  if (source.voice_ != 0) backend_->stop(source.voice_);
  source.voice_ = 0;
  source.position_ = 0.0f;
  source.playing_.reset();
}

void AudioSystem::add(AudioSource& source) {
  // A source already active here is not taken by onVisibility as coming back to life; its first
  // automatic play is left to Awake and Start.
  source.wasActive_ = source.isActiveAndEnabled();
  sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
  stop(source);
  std::erase(sources_, &source);
}

void AudioSystem::add(AudioListener& listener) {
  listeners_.push_back(&listener);
  refreshMute(false);
}

void AudioSystem::remove(AudioListener& listener) {
  std::erase(listeners_, &listener);
  refreshMute(false);
}

void AudioSystem::refreshMute(bool force) {
  bool hearing = false;
  for (const AudioListener* l : listeners_) hearing = hearing || l->isActiveAndEnabled();
  const bool mute = userMuted_ || !hearing;
  // force sends the state even when unchanged, as a new backend has not been told it yet.
  if (force || mute != backendMuted_) backend_->setMuted(mute);
  backendMuted_ = mute;
}

}  // namespace platform

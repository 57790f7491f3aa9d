/*
 * Registers the listener with the audio system on attach and, if that module is still found,
 * unregisters it on detach.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioListener::onAttached() {
  gameObject().engine().module<AudioSystem>().add(*this);
}

void AudioListener::onDetached() {
  if (auto* system = gameObject().engine().findModule<AudioSystem>()) system->remove(*this);
}

}  // namespace platform

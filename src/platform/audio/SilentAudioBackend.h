#pragma once

#include "platform/audio/AudioBackend.h"

namespace platform {

/// For headless runs: hands out voice ids and makes no sound.
class SilentAudioBackend : public AudioBackend {
 public:
  VoiceId play(const std::shared_ptr<const AudioClip>& /*clip*/, const VoiceSettings& /*settings*/) override {
    return ++lastVoice_ == 0 ? ++lastVoice_ : lastVoice_;
  }
  void stop(VoiceId /*voice*/) override {}
  void update(VoiceId /*voice*/, const VoiceSettings& /*settings*/) override {}
  void setMasterVolume(float /*volume*/) override {}
  void setMuted(bool /*muted*/) override {}

 private:
  VoiceId lastVoice_ = 0;
};

}  // namespace platform

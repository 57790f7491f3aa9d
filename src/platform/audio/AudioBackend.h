#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

/// One playing sound on a backend; 0 is no voice.
using VoiceId = std::uint32_t;

/// How a voice plays.
struct VoiceSettings {
  float volume = 1.0f;
  bool loop = false;
};

/// The seam to a sound device. The AudioSystem decides what plays and when it ends; a backend only
/// makes it heard.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts the clip from its beginning; returns a new voice id (never 0).
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
  /// Stops and releases the voice; unknown ids are ignored.
  virtual void stop(VoiceId voice) = 0;
  /// Changes a playing voice's volume or looping.
  virtual void update(VoiceId voice, const VoiceSettings& settings) = 0;
  /// Scales every voice (0..1).
  virtual void setMasterVolume(float volume) = 0;
  /// Silences every voice without stopping it.
  virtual void setMuted(bool muted) = 0;
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

/// Plays a clip. It stops when its object is removed or deactivated, or when it is disabled.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  /// Play as soon as the source awakes (or, if the clip was set after that, when it starts).
  bool playOnAwake = true;
  /// 0..1.
  float volume = 1.0f;

  /// Plays the clip from its beginning (restarting it if it plays). Logs a line and does nothing without
  /// a clip or while the source is inactive or disabled.
  void Play();
  void Stop();
  /// True from Play until Stop, or until a clip that does not loop has played to its end.
  [[nodiscard]] bool isPlaying() const noexcept { return voice_ != 0; }
  /// Seconds played since the last Play (wraps for looping clips).
  [[nodiscard]] float time() const noexcept { return position_; }

  void Awake() override;
  void Start() override;

 protected:
  void onAttached() override;
  void onDetached() override;

 private:
  friend class AudioSystem;
  VoiceId voice_ = 0;
  float position_ = 0.0f;
  std::shared_ptr<const AudioClip> playing_;  // the clip of the current voice
  VoiceSettings sent_{};                      // what the backend was last told
  bool autoPlayed_ = false;
  bool wasActive_ = false;
};

}  // namespace platform

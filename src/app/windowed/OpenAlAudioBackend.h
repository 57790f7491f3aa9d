#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

/// Plays the engine's sounds through OpenAL: one buffer per clip (kept while the clip lives), one source
/// per voice. The master volume and mute act on the listener's gain, so every voice follows them.
class OpenAlAudioBackend final : public platform::AudioBackend {
 public:
  /// Opens the default device (or `deviceName`); throws std::runtime_error with a one-line reason when
  /// there is no device or no context.
  explicit OpenAlAudioBackend(const std::string& deviceName = "");
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  /// An OpenAL backend when the device opens, else a silent one, after one log line saying why.
  [[nodiscard]] static std::unique_ptr<platform::AudioBackend> CreateOrSilent(
      const std::string& deviceName = "");

  platform::VoiceId play(const std::shared_ptr<const platform::AudioClip>& clip,
                         const platform::VoiceSettings& settings) override;
  void stop(platform::VoiceId voice) override;
  void update(platform::VoiceId voice, const platform::VoiceSettings& settings) override;
  void setMasterVolume(float volume) override;
  void setMuted(bool muted) override;

  /// The device's name as OpenAL reports it.
  [[nodiscard]] const std::string& deviceName() const noexcept { return deviceName_; }
  /// Voices not yet stopped or finished.
  [[nodiscard]] int voiceCount() const noexcept { return static_cast<int>(voices_.size()); }
  /// Whether the voice's source is playing right now.
  [[nodiscard]] bool isPlaying(platform::VoiceId voice) const;
  /// Clip buffers held.
  [[nodiscard]] int bufferCount() const noexcept { return static_cast<int>(buffers_.size()); }

 private:
  struct Buffer {
    std::weak_ptr<const platform::AudioClip> clip;
    unsigned id = 0;
  };
  struct Voice {
    unsigned source = 0;
    std::shared_ptr<const platform::AudioClip> clip;
    bool loop = false;
  };

  unsigned bufferFor(const std::shared_ptr<const platform::AudioClip>& clip);
  /// Frees the sources of one-shot voices that played out and the buffers of clips that are gone.
  void reap();
  void applyListenerGain();

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::map<const platform::AudioClip*, Buffer> buffers_;
  std::map<platform::VoiceId, Voice> voices_;
  platform::VoiceId lastVoice_ = 0;
  float master_ = 1.0f;
  bool muted_ = false;
};

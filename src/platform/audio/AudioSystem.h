#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineModule.h"

namespace platform {

class AudioListener;
class AudioSource;
class Engine;

/// Drives the sound backend once per frame, after the frame's logic: stops sources whose object went
/// inactive, ends clips that played out (on unscaled time, so a paused game keeps its music), passes
/// volume changes on, and mutes everything while no listener is enabled.
class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void onVisibility() override;

  /// Replaces the backend (null means silent); sources that were playing start again on the new one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& backend() noexcept { return *backend_; }

  void setMasterVolume(float volume);
  [[nodiscard]] float masterVolume() const noexcept { return masterVolume_; }
  /// The player's own mute switch; sound is also muted while no listener is enabled.
  void setMuted(bool muted);
  [[nodiscard]] bool muted() const noexcept { return userMuted_; }
  /// True while sound reaches the player's ears (a listener is enabled and nothing muted it).
  [[nodiscard]] bool audible() const noexcept { return !backendMuted_; }

  // Called by AudioSource.
  void play(AudioSource& source);
  void stop(AudioSource& source);
  void add(AudioSource& source);
  void remove(AudioSource& source);
  // Called by AudioListener.
  void add(AudioListener& listener);
  void remove(AudioListener& listener);

 private:
  void refreshMute(bool force);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  float masterVolume_ = 1.0f;
  bool userMuted_ = false;
  bool backendMuted_ = false;
};

}  // namespace platform

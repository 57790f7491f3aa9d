#pragma once

namespace platform {
class AudioSystem;
}
class DesktopSettings;

/// The player's sound keys over the engine's sound: M switches sound off and on, `-` and `+` move the
/// volume. Starts from the settings file (muted also when the command line asks), writes every change
/// back to it and says what it did in one log line.
class SoundSwitches {
 public:
  /// `startMuted` (--no-sound) mutes this session without changing the saved setting.
  SoundSwitches(platform::AudioSystem& audio, DesktopSettings& settings, bool startMuted);

  void toggleMute();
  /// Moves the volume by whole steps (negative is quieter).
  void stepVolume(int steps);

 private:
  platform::AudioSystem& audio_;
  DesktopSettings& settings_;
};

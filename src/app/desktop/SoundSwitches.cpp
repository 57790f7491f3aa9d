/*
 * Keeps the audio system and the saved settings in step when the player mutes or changes the
 * volume, saving and logging each time.
 */
#include "app/desktop/SoundSwitches.h"

#include <cmath>
#include <string>

#include "app/desktop/DesktopSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Debug.h"

using platform::Debug;

namespace {

std::string percent(float volume) {
  return std::to_string(std::lround(volume * 100.0f)) + "%";
}

}  // namespace

SoundSwitches::SoundSwitches(platform::AudioSystem& audio, DesktopSettings& settings, bool startMuted)
    : audio_(audio), settings_(settings) {
  audio_.setMasterVolume(settings_.volume());
  // A start muted through startMuted is not written to the settings here.
  audio_.setMuted(startMuted || settings_.muted());
}

void SoundSwitches::toggleMute() {
  // Flips what is heard now, not the saved setting, as the two can differ after a muted start.
  const bool muted = !audio_.muted();
  audio_.setMuted(muted);
  settings_.setMuted(muted);
  settings_.saveIfChanged();
  Debug::Log(muted ? "sound: off (M turns it on)" : "sound: on, volume " + percent(settings_.volume()));
}

void SoundSwitches::stepVolume(int steps) {
  settings_.stepVolume(steps);
  // Read back from the settings, so the audio gets the value they actually hold after the step.
  audio_.setMasterVolume(settings_.volume());
  settings_.saveIfChanged();
  Debug::Log("sound: volume " + percent(settings_.volume()) +
             (audio_.muted() ? " (muted; M turns it on)" : ""));
}

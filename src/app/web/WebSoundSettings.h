#pragma once

#include <optional>
#include <string>

namespace platform {
class AudioSystem;
}

/// The player's sound choice in the browser (on or off, volume), kept in its own storage item beside
/// the progress, whose keys are the game's alone. A stored value that does not parse is set aside with
/// one log line and the defaults are used; without storage the choice lasts for the page's life.
class WebSoundSettings {
 public:
  static constexpr const char* kDefaultKey = "cannon-run.settings";

  explicit WebSoundSettings(platform::AudioSystem& audio, std::string key = kDefaultKey);

  [[nodiscard]] bool muted() const noexcept { return muted_; }
  [[nodiscard]] float volume() const noexcept { return volume_; }
  /// Switches sound off or on, stores the choice and updates the on-screen button.
  void toggleMute();
  /// Moves the volume by tenths (negative is quieter) and stores it.
  void stepVolume(int steps);
  /// The language the player chose ("es", "en"), kept in the same item; none until they choose.
  [[nodiscard]] const std::optional<std::string>& language() const noexcept { return language_; }
  void setLanguage(const std::string& code);
  /// Whether the player shares scores ("yes", "no", none until they answer) and under what name.
  [[nodiscard]] const std::optional<std::string>& shareScores() const noexcept { return shareScores_; }
  [[nodiscard]] const std::string& playerName() const noexcept { return playerName_; }
  void setSharing(const std::string& share, const std::string& name);
  /// Applies the stored choice to the engine's sound (again after a new backend).
  void apply();

 private:
  void load();
  void store();

  platform::AudioSystem& audio_;
  std::string key_;
  bool muted_ = false;
  float volume_ = 1.0f;
  std::optional<std::string> language_;
  std::optional<std::string> shareScores_;
  std::string playerName_;
};

#pragma once

#include <functional>
#include <optional>
#include <string>

/// The desktop front end's own settings (sound on or off, volume), in a small JSON file of its own
/// beside the game's preference store, whose keys are the game's alone. Saved by writing a temporary
/// file beside it and renaming it over the old one; a corrupt file is set aside as
/// `<file>.corrupt-<time>` with one log line and the defaults are used. Only the settings it knows are
/// written back: whatever else a file held is dropped at the first save.
class DesktopSettings {
 public:
  static constexpr float kDefaultVolume = 1.0f;
  /// How much one press of `-` or `+` changes the volume.
  static constexpr float kVolumeStep = 0.1f;

  /// Whether this copy may write now (it holds the progress lock, as settings follow the progress).
  using MayWrite = std::function<bool()>;

  /// Reads the file if it exists; a missing file means the defaults. A copy that may write sweeps the
  /// temporary files a killed writer left beside it.
  explicit DesktopSettings(
      std::string path, MayWrite mayWrite = [] { return true; });

  /// cannon-run/settings.json in the user's config folder (UserFolders::ConfigHome); empty when there is
  /// none, and then the settings live in memory only.
  [[nodiscard]] static std::string defaultPath();

  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  /// False when an unreadable or corrupt file could not be set aside: then nothing is written over it.
  [[nodiscard]] bool writable() const noexcept { return writable_; }

  [[nodiscard]] bool muted() const noexcept { return muted_; }
  void setMuted(bool muted);
  /// 0 (silent) .. 1 (full).
  [[nodiscard]] float volume() const noexcept { return volume_; }
  /// Clamped to 0..1; a value that is not a number is ignored.
  void setVolume(float volume);
  /// Moves the volume by `steps` presses, landing on whole steps so the file reads 0.7, not 0.70000005.
  void stepVolume(int steps);

  /// The language the player chose ("es", "en"); none until they choose, so the locale decides.
  [[nodiscard]] const std::optional<std::string>& language() const noexcept { return language_; }
  void setLanguage(const std::string& code);

  /// Whether the player shares scores: "yes", "no", or none until they answer.
  [[nodiscard]] const std::optional<std::string>& shareScores() const noexcept { return shareScores_; }
  /// The name their scores go under.
  [[nodiscard]] const std::string& playerName() const noexcept { return playerName_; }
  void setSharing(const std::string& share, const std::string& name);
  /// The score service's address ("scoresAddress"), when the player set one in the file.
  [[nodiscard]] const std::optional<std::string>& scoresAddress() const noexcept { return scoresAddress_; }

  /// Writes the file if a setting changed since it was read or last written. False if it had to be
  /// written and could not be (a log line said why, at load or now); the settings stay in memory.
  bool saveIfChanged();

 private:
  void load();
  bool save();

  std::string path_;
  MayWrite mayWrite_;
  bool muted_ = false;
  float volume_ = kDefaultVolume;
  std::optional<std::string> language_;
  std::optional<std::string> shareScores_;
  std::string playerName_;
  std::optional<std::string> scoresAddress_;
  bool writable_ = true;
  bool changed_ = false;
};

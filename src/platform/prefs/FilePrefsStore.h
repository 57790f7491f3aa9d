#pragma once

#include <string>

#include "platform/prefs/PrefsStore.h"

namespace platform {

/// One JSON object of key → integer in a file. Saves by writing a temporary file beside it and renaming
/// it over the old one, so a crash never leaves a torn file. A corrupt file is set aside as
/// `<file>.corrupt-<time>` before anything is written.
class FilePrefsStore final : public PrefsStore {
 public:
  explicit FilePrefsStore(std::string path);

  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  /// False when a corrupt file could not be set aside: then nothing is ever written over it.
  [[nodiscard]] bool writable() const noexcept { return writable_; }

  /// The default location: $CANNON_RUN_PREFS, else $XDG_DATA_HOME/cannon-run/prefs.json, else
  /// ~/.local/share/cannon-run/prefs.json.
  [[nodiscard]] static std::string defaultPath();

 protected:
  bool save() override;

 private:
  void load();

  std::string path_;
  bool writable_ = true;
};

}  // namespace platform

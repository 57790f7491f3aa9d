#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace platform {

class BackgroundFileWriter;
class SessionLock;

/// One JSON object of key → integer in a file. Saves by writing a fresh temporary file beside it and
/// renaming it over the old one (on a writer thread), so a crash never leaves a torn file. The file is
/// locked for the session (`<file>.lock`): a second copy of the game reads it but never writes it, and
/// neither does a copy that cannot make the lock file (it tries again at each save, and writes once it
/// holds the lock if the file is still as it read it). A corrupt file is set aside as
/// `<file>.corrupt-<time>` before anything is written. Only the lock holder sweeps the temporary files
/// a killed writer left.
class FilePrefsStore final : public PrefsStore {
 public:
  explicit FilePrefsStore(std::string path);
  /// Writes the last state before it goes.
  ~FilePrefsStore() override;

  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  /// False while nothing is written: another copy holds the file, the lock cannot be taken, or a
  /// corrupt or unreadable file could not be set aside.
  [[nodiscard]] bool writable() const noexcept { return writable_; }

  void flush() override;

  /// The default location: $CANNON_RUN_PREFS, else cannon-run/prefs.json in the user's data folder
  /// (UserFolders::DataHome); empty when there is none (no HOME), and then nothing is to be saved.
  [[nodiscard]] static std::string defaultPath();

 protected:
  bool save() override;
  void collectResults() override;

 private:
  void load();
  void refuseWrites(const std::string& why);
  void sweep();
  bool retryLock();

  std::string path_;
  bool writable_ = true;
  std::string refusal_;
  /// The lock file could not be made; saves try again to take it.
  bool lockFailed_ = false;
  /// The file as it was read (none when missing): a lock taken late writes only over this.
  std::optional<std::string> readText_;
  std::unique_ptr<SessionLock> lock_;
  std::unique_ptr<BackgroundFileWriter> writer_;
  std::uint64_t seenWrites_ = 0;
};

}  // namespace platform

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/replay/ReplayShelf.h"

namespace platform {
class BackgroundFileWriter;
}

/// The desktop's kept replays: files in a folder beside the progress file (`prefs.json` keeps them in
/// `prefs.replays/`), `<name>.replay` each plus the daily bests (`daily.json`) and the medals and
/// lifetime stats (`medals.json`). Reads are bounded; a file that does not read (or is too large to) is
/// set aside as `<file>.corrupt-<time>` with one log line. Writes go through the safe replacing writer
/// on a thread of their own, so a frame never waits for the disk; only the copy of the game that holds
/// the progress lock writes.
class ReplayFolder {
 public:
  using MayWrite = std::function<bool()>;

  ReplayFolder(std::string folder, MayWrite mayWrite);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  /// The replays' folder that goes with a progress file.
  [[nodiscard]] static std::string PathBeside(const std::string& prefsPath);

  /// The store a ReplayShelf or RunReplays reads and writes through; it refers to this folder.
  [[nodiscard]] ReplayShelf::Store store();
  [[nodiscard]] const std::string& folder() const noexcept { return folder_; }
  /// Waits for the writes handed over so far (before the game quits).
  void flush();

 private:
  [[nodiscard]] std::string fileOf(const std::string& name) const;

  std::string folder_;
  MayWrite mayWrite_;
  std::map<std::string, std::unique_ptr<platform::BackgroundFileWriter>> writers_;
};

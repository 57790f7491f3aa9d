#pragma once

#include <functional>
#include <string>

#include "app/records/RunRecords.h"

/// The records on disk, in a file of the front end's own beside the progress file (`prefs.json` keeps
/// its records in `prefs.records.json`). Read once; written through SafeFile's replacing write, so a
/// crash never leaves a torn file. A damaged file is set aside as `<file>.corrupt-<time>` with one log
/// line and play starts from no records; one that cannot be read or set aside is never written over.
/// Only the copy of the game that holds the progress file's lock writes it (and sweeps the temporary
/// files a killed writer left), and a write keeps the best of what it has and what the file holds.
class RecordsFile {
 public:
  /// Whether this copy may write now (it holds the progress lock).
  using MayWrite = std::function<bool()>;

  explicit RecordsFile(
      std::string path, MayWrite mayWrite = [] { return true; });

  /// The records file that goes with a progress file.
  [[nodiscard]] static std::string PathBeside(const std::string& prefsPath);

  [[nodiscard]] const RunRecords& records() const noexcept { return records_; }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  /// Writes them, merged with the file's; false (after a log line) when they could not be kept.
  bool save(const RunRecords& records);

 private:
  std::string path_;
  MayWrite mayWrite_;
  RunRecords records_;
  bool toldRefused_ = false;
  bool writable_ = true;
};

#pragma once

#include <string>

#include "app/common/RunRecords.h"

/// The records on disk, in a file of the front end's own beside the progress file (`prefs.json` keeps
/// its records in `prefs.records.json`). Read once; written through SafeFile's replacing write, so a
/// crash never leaves a torn file. A damaged file is set aside as `<file>.corrupt-<time>` with one log
/// line and play starts from no records; one that cannot be read or set aside is never written over.
class RecordsFile {
 public:
  explicit RecordsFile(std::string path);

  /// The records file that goes with a progress file.
  [[nodiscard]] static std::string PathBeside(const std::string& prefsPath);

  [[nodiscard]] const RunRecords& records() const noexcept { return records_; }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  /// Writes them; false (after a log line) when they could not be kept.
  bool save(const RunRecords& records);

 private:
  std::string path_;
  RunRecords records_;
  bool writable_ = true;
};

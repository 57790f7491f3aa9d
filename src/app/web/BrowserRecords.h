#pragma once

#include <string>

#include "app/common/RunRecords.h"

/// The player's records in the browser's storage, under a key of their own beside the progress's. A
/// damaged value is set aside under `<key>.corrupt-<time>` with one log line and play starts without
/// records; without storage they last until the page closes.
class BrowserRecords {
 public:
  static constexpr const char* kDefaultKey = "cannon-run.records";

  explicit BrowserRecords(std::string key = kDefaultKey);

  [[nodiscard]] const RunRecords& records() const noexcept { return records_; }
  /// Stores them; false when the browser keeps nothing for this page (or the old value could not be
  /// set aside, so it is never written over).
  bool save(const RunRecords& records);

 private:
  std::string key_;
  RunRecords records_;
  bool writable_ = true;
};

#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/records/RunRecords.h"

/// The player's records in the browser's storage, under a key of their own beside the progress's. A
/// damaged value is set aside under `<key>.corrupt-<time>` with one log line and play starts without
/// records. Only the tab that holds the save writes them, merged with what is stored so a best is never
/// lowered; a write the quota refused is tried again after a growing pause; without storage they last
/// until the page closes.
class BrowserRecords {
 public:
  static constexpr const char* kDefaultKey = "cannon-run.records";
  /// Whether this tab holds the save now.
  using HoldsSave = std::function<bool()>;

  explicit BrowserRecords(HoldsSave holdsSave, std::string key = kDefaultKey);

  [[nodiscard]] const RunRecords& records() const noexcept { return records_; }
  /// Keeps them to be stored; stores them now when it can. False while they are not stored yet.
  bool save(const RunRecords& records);
  /// Call once a frame: stores records still waiting (for the lock, or for room) when it is time.
  void retry();
  [[nodiscard]] bool waiting() const noexcept { return waiting_; }

 private:
  bool store();

  HoldsSave holdsSave_;
  std::string key_;
  RunRecords records_;
  bool writable_ = true;
  bool waiting_ = false;
  bool toldFull_ = false;
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds pause_{0};
};

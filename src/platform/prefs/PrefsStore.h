#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "platform/prefs/PrefsRules.h"

namespace platform {

/// Integers by key. The engine saves at the end of every frame that changed a key. A store that keeps
/// values somewhere (a file, the browser's storage) overrides save(); a failing save is logged once,
/// retried with a growing pause, and reported by saveProblem() for the player to see.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  [[nodiscard]] int getInt(const std::string& key, int defaultValue = 0) const;
  [[nodiscard]] bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void setInt(const std::string& key, int value);
  void deleteKey(const std::string& key);
  void deleteAll();
  [[nodiscard]] const std::map<std::string, int>& values() const noexcept { return values_; }
  [[nodiscard]] bool dirty() const noexcept { return dirty_; }

  /// Reads saved progress: one JSON object of key → 32-bit integer. On failure returns false with
  /// `error` set (any JSON error, nesting too deep, a value that is not a whole number or does not fit).
  static bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& error);

  /// Clamps the stored values into `rules` now (one log line naming every change; the fixed values are
  /// saved at the next frame's end).
  void setRules(const PrefsRules& rules);

  /// Writes the values out if any changed since the last save; after a failure, waits before trying again.
  void saveIfDirty();
  /// The last state, written before the game quits; blocks until it is on disk or has failed.
  virtual void flush();

  /// Why progress is not being saved ("another copy of the game is using ..."), for an on-screen
  /// notice; none while saving works.
  [[nodiscard]] const std::optional<std::string>& saveProblem() const noexcept { return problem_; }

 protected:
  /// Persists `values_`; returns false on failure after calling reportProblem(), leaving the store dirty.
  virtual bool save() { return true; }
  /// Called before each save attempt: a store that writes in the background collects its results here.
  virtual void collectResults() {}

  /// Takes `values` as what is saved (read again after another writer kept them): nothing is left to
  /// save, and the rules given to setRules apply to them as they did at the start.
  void replaceValues(std::map<std::string, int> values);

  /// Records why saving fails; logs only when the reason changes.
  void reportProblem(const std::string& reason);
  /// The same for a reason the store has already logged in its own words.
  void noteProblem(const std::string& reason) { problem_ = reason; }
  /// Saving works (again); logs once if it had failed.
  void reportRecovered();

  std::map<std::string, int> values_;

 private:
  void applyRules();

  PrefsRules rules_;
  bool dirty_ = false;
  std::optional<std::string> problem_;
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds retryPause_{0};
};

/// Keeps values for the life of the process only. Given a reason, it reports that progress is not saved
/// (there is nowhere to keep it), so the player is told as for any other store that cannot save.
class MemoryPrefsStore final : public PrefsStore {
 public:
  MemoryPrefsStore() = default;
  explicit MemoryPrefsStore(const std::string& whyNotSaved) { noteProblem(whyNotSaved); }
};

}  // namespace platform

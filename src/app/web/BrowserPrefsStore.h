#pragma once

#include <string>

#include "platform/prefs/PrefsStore.h"

/// The game's progress in the browser: one localStorage item holding a JSON object of key → integer,
/// written whole on every save, so a closed tab never leaves half of it. An item that does not parse is
/// set aside under `<key>.corrupt-<time>` with one log line and play starts from nothing. Without
/// storage (private mode, quota) progress stays in memory and the player is told once.
class BrowserPrefsStore final : public platform::PrefsStore {
 public:
  static constexpr const char* kDefaultKey = "cannon-run.prefs";

  explicit BrowserPrefsStore(std::string key = kDefaultKey);

  /// False once the browser refused to read or store progress: it is kept in memory only.
  [[nodiscard]] bool persistent() const noexcept { return persistent_; }

 protected:
  bool save() override;

 private:
  void load();
  void lostStorage();

  std::string key_;
  bool persistent_ = true;
};

#pragma once

#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

/// The game's progress in the browser: one localStorage item holding a JSON object of key → integer,
/// written whole on every save, so a closed tab never leaves half of it. It is read with the desktop
/// file's rules (PrefsStore::Parse, then the value ranges): an item that does not parse is set aside
/// under `<key>.corrupt-<time>` with one log line and play starts from nothing.
///
/// One tab saves: the one holding the save lock (cannon_save_lock_state). Any other plays without saving
/// and says so; once the holder closes this tab is granted the lock, and when the front end calls
/// takeOver() (at a moment a scene can be built again from the stored values) it reads the stored
/// progress again, so nothing the other tab bought is undone, and saves from then on. A full quota is
/// reported and retried with a growing pause; without storage at all (private mode) progress stays in memory.
class BrowserPrefsStore final : public platform::PrefsStore {
 public:
  static constexpr const char* kDefaultKey = "cannon-run.prefs";

  explicit BrowserPrefsStore(std::string key = kDefaultKey);

  /// False once the browser refused to read or store progress for good: it is kept in memory only.
  [[nodiscard]] bool persistent() const noexcept { return persistent_; }
  /// True while this tab holds the save (and storage works).
  [[nodiscard]] bool holdsSave() const noexcept { return persistent_ && held_; }
  /// The other tab closed and this one was granted the save: takeOver() makes it this tab's.
  [[nodiscard]] bool takeOverDue() const noexcept { return persistent_ && granted_ && !held_; }
  /// Reads the stored progress again (what the other tab saved) and saves from now on.
  void takeOver();
  /// What the player should be told once, in their language, since the last call (a damaged save set
  /// aside, storage lost): the game's own notice line says it.
  [[nodiscard]] std::vector<std::string> takeNotices();

 protected:
  bool save() override;
  void collectResults() override;

 private:
  bool load();
  void lostStorage();

  std::string key_;
  std::vector<std::string> notices_;
  bool persistent_ = true;
  bool held_ = false;
  bool granted_ = false;
  /// Another tab held the save at some point: this tab's values are not what is stored.
  bool waited_ = false;
};

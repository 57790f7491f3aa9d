#include "app/web/BrowserPrefsStore.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/notices/SaveTexts.h"
#include "app/web/BrowserStorage.h"
#include "app/web/WebPageBridge.h"
#include "platform/log/Debug.h"
#include "texts/Texts.h"

using platform::Debug;

BrowserPrefsStore::BrowserPrefsStore(std::string key) : key_(std::move(key)) {
  if (load()) collectResults();
}

// Reads the stored item into the store; false when storage is missing or the item could not be kept.
bool BrowserPrefsStore::load() {
  const BrowserStorage::Item item = BrowserStorage::Get(key_);
  if (item.status == BrowserStorage::Status::Unavailable) {
    lostStorage();
    return false;
  }
  if (item.status == BrowserStorage::Status::Missing) {
    replaceValues({});
    return true;
  }
  std::map<std::string, int> parsed;
  std::string error;
  if (Parse(item.value, parsed, error)) {
    replaceValues(std::move(parsed));
    return true;
  }
  const std::optional<std::string> aside = BrowserStorage::SetAside(key_, item.value);
  if (!aside) {
    // Nowhere to keep the old value: leave it where it is and never write over it.
    Debug::Log("prefs: stored progress is corrupt (" + error +
               ") and could not be set aside; starting empty, progress will not be saved this session");
    lostStorage();
    return false;
  }
  Debug::Log("prefs: stored progress is corrupt (" + error + "); set aside as " + *aside +
             ", starting empty");
  // The player sees the workshop empty: say why, once, on screen.
  notices_.push_back(Texts::Get("notice.saveDamaged"));
  replaceValues({});
  return true;
}

void BrowserPrefsStore::collectResults() {
  if (!persistent_) return;
  const int lock = cannon_save_lock_state();
  granted_ = lock == 1;
  if (lock == 1 && !held_) {
    // Granted at the start: what was read is what is stored. After waiting, takeOver() reads it again.
    if (!waited_) held_ = true;
  } else if (lock == 2 && !waited_) {
    held_ = false;
    waited_ = true;
    Debug::Log(std::string("prefs: ") + SaveTexts::kAnotherTab);
    noteProblem(SaveTexts::kAnotherTab);
  } else if (lock == 2 && held_) {
    // Only the storage heartbeat can lose a lock it held (a tab frozen past the beat).
    held_ = false;
    Debug::Log(std::string("prefs: ") + SaveTexts::kAnotherTab);
    noteProblem(SaveTexts::kAnotherTab);
  }
}

std::vector<std::string> BrowserPrefsStore::takeNotices() {
  return std::exchange(notices_, {});
}

void BrowserPrefsStore::takeOver() {
  if (!takeOverDue()) return;
  // What the other tab saved is the progress now; what this tab did meanwhile was never kept.
  if (!load()) return;
  waited_ = false;
  held_ = true;
  Debug::Log("prefs: the other tab closed; this tab saves progress now, from what that one saved");
  reportRecovered();
}

bool BrowserPrefsStore::save() {
  if (!persistent_) {
    reportProblem(SaveTexts::kNoStorage);
    return false;
  }
  // Still asking for the lock, or another tab has it: nothing is written (the notice says which).
  if (!held_) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  switch (BrowserStorage::Set(key_, doc.dump())) {
    case BrowserStorage::Write::Stored:
      reportRecovered();
      return true;
    case BrowserStorage::Write::Full:
      // It may free up (the player clears other sites' data): tried again after a growing pause.
      reportProblem(SaveTexts::kStorageFull);
      return false;
    case BrowserStorage::Write::Refused:
      break;
  }
  lostStorage();
  reportProblem(SaveTexts::kNoStorage);
  return false;
}

void BrowserPrefsStore::lostStorage() {
  if (!persistent_) return;
  persistent_ = false;
  Debug::Log("prefs: the browser keeps no storage for this page; progress lasts until the page closes");
  notices_.push_back(Texts::Get("notice.noStorage"));
}

/*
 * Loads the progress map from one browser storage item at construction and writes the whole map
 * back on save. Text that fails to parse is moved to another key before play starts empty, so a
 * later save cannot destroy it. Once storage fails, persistent_ turns false and later saves skip
 * the browser.
 */
#include "app/web/BrowserPrefsStore.h"

#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "app/web/BrowserStorage.h"
#include "app/web/WebPageBridge.h"
#include "platform/log/Debug.h"

using platform::Debug;

namespace {

// One object of key → 32-bit integer, or false with the reason.
bool parsePrefs(const std::string& text, std::map<std::string, int>& out, std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, so it takes the same
  // error path as a wrong type.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_number_integer()) {
      error = "value of \"" + key + "\" is not an integer";
      return false;
    }
    const auto v = value.get<long long>();
    // Checked before narrowing: 2147483648 is a valid JSON integer but one more than a 32-bit int
    // holds, so it is refused rather than wrapped.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      error = "value of \"" + key + "\" is out of range";
      return false;
    }
    out[key] = static_cast<int>(v);
  }
  return true;
}

}  // namespace

BrowserPrefsStore::BrowserPrefsStore(std::string key) : key_(std::move(key)) {
  load();
}

void BrowserPrefsStore::load() {
  const BrowserStorage::Item item = BrowserStorage::Get(key_);
  if (item.status == BrowserStorage::Status::Unavailable) {
    lostStorage();
    return;
  }
  if (item.status == BrowserStorage::Status::Missing) return;
  std::map<std::string, int> parsed;
  std::string error;
  // Parsing fills a local map, so entries read before a bad one never reach values_.
  if (parsePrefs(item.value, parsed, error)) {
    values_ = std::move(parsed);
    return;
  }
  const std::optional<std::string> aside = BrowserStorage::SetAside(key_, item.value);
  if (!aside) {
    // Nowhere to keep the old value: leave it where it is and never write over it.
    Debug::Log("prefs: stored progress is corrupt (" + error +
               ") and could not be set aside; starting empty, progress will not be saved this session");
    lostStorage();
    return;
  }
  Debug::Log("prefs: stored progress is corrupt (" + error + "); set aside as " + *aside +
             ", starting empty");
}

bool BrowserPrefsStore::save() {
  if (persistent_) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    if (BrowserStorage::Set(key_, doc.dump())) return true;
    lostStorage();
  }
  reportProblem("the browser keeps no storage for this page");
  return false;
}

void BrowserPrefsStore::lostStorage() {
  // Both load() and save() can end here; the flag keeps the notice to one showing.
  if (!persistent_) return;
  persistent_ = false;
  Debug::Log("prefs: the browser keeps no storage for this page; progress lasts until the page closes");
  cannon_show_notice("Progress is not saved in this browser mode: it lasts until you close the page.");
}

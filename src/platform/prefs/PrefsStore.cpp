/*
 * Holds integer preferences in memory and decides when they go to save(), which subclasses
 * override. Changes only raise a dirty flag; saveIfDirty() acts on it with a growing pause after
 * failures, while flush() tries at once. Saved text enters through Parse(), and the range rules
 * clamp whatever is held when they are set or the values are replaced. The static Prefs functions
 * at the end forward to the current engine's store.
 */
#include "platform/prefs/PrefsStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/BoundedJson.h"

namespace platform {

namespace {
constexpr std::chrono::milliseconds kFirstRetryPause{500};
constexpr std::chrono::milliseconds kLongestRetryPause{30000};
}  // namespace

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefsStore::setInt(const std::string& key, int value) {
  // A new key marks the store dirty even when its value is 0, since hasKey() now answers
  // differently; rewriting an equal value causes no save.
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

void PrefsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void PrefsStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// Entries ahead of a bad one are already in `out` when this returns false, so pass a scratch map
// and take it over only on success.
bool PrefsStore::Parse(const std::string& text, std::map<std::string, int>& out, std::string& error) {
  nlohmann::json doc;
  try {
    doc = BoundedJson::Parse(text);
  } catch (const std::exception& e) {
    // Every JSON error (syntax, a number too large for a double, nesting too deep) means a damaged file.
    error = e.what();
    return false;
  }
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  for (const auto& [key, value] : doc.items()) {
    const std::string shown = key.size() > 40 ? key.substr(0, 40) + "..." : key;
    if (!value.is_number_integer()) {
      error = "value of \"" + shown + "\" is not a whole number";
      return false;
    }
    // Unsigned values beyond the signed range would wrap when read as signed.
    const bool fits = value.is_number_unsigned()
                          ? value.get<unsigned long long>() <= static_cast<unsigned long long>(kMax)
                          : value.get<long long>() >= kMin && value.get<long long>() <= kMax;
    if (!fits) {
      error = "value of \"" + shown + "\" is out of range";
      return false;
    }
    out[key] = static_cast<int>(value.get<long long>());
  }
  return true;
}

void PrefsStore::setRules(const PrefsRules& rules) {
  rules_ = rules;
  applyRules();
}

void PrefsStore::replaceValues(std::map<std::string, int> values) {
  values_ = std::move(values);
  // Cleared before applyRules(), which raises it again if a value was clamped; the other way
  // round, the correction would never be saved.
  dirty_ = false;
  retryPause_ = std::chrono::milliseconds{0};
  applyRules();
}

void PrefsStore::applyRules() {
  const std::vector<std::string> changes = rules_.clamp(values_);
  if (changes.empty()) return;
  std::string line = "prefs: values out of range were corrected: ";
  for (size_t i = 0; i < changes.size(); ++i) line += (i ? "; " : "") + changes[i];
  Debug::Log(line);
  dirty_ = true;
}

void PrefsStore::saveIfDirty() {
  // Runs even with nothing dirty, so the outcome of an earlier background write is still noticed
  // in a frame without changes.
  collectResults();
  if (!dirty_) return;
  const auto now = std::chrono::steady_clock::now();
  // Changes made during the pause stay in `values_` and go out together with the next attempt.
  if (retryPause_.count() > 0 && now < retryAt_) return;
  if (save()) {
    dirty_ = false;
    retryPause_ = std::chrono::milliseconds{0};
    return;
  }
  // Successive failures wait 500, 1000, 2000, 4000, 8000, 16000 and then 30000 ms, because
  // doubling 16000 would pass the cap.
  retryPause_ = retryPause_.count() == 0 ? kFirstRetryPause : std::min(retryPause_ * 2, kLongestRetryPause);
  retryAt_ = now + retryPause_;
}

// Ignores the retry pause and leaves it unchanged; a failed save keeps the store dirty.
void PrefsStore::flush() {
  collectResults();
  if (dirty_ && save()) dirty_ = false;
}

void PrefsStore::reportProblem(const std::string& reason) {
  // An empty `problem_` equals no string, so the first reason is always logged.
  if (problem_ == reason) return;
  problem_ = reason;
  Debug::Log("prefs: progress cannot be saved: " + reason);
}

void PrefsStore::reportRecovered() {
  if (!problem_) return;
  problem_.reset();
  Debug::Log("prefs: progress is being saved again");
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Engine::current().prefs().getInt(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
  Engine::current().prefs().setInt(key, value);
}
bool Prefs::HasKey(const std::string& key) {
  return Engine::current().prefs().hasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
  Engine::current().prefs().deleteKey(key);
}
void Prefs::DeleteAll() {
  Engine::current().prefs().deleteAll();
}

}  // namespace platform

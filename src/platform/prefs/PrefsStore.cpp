#include "platform/prefs/PrefsStore.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace platform {

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PrefsStore::setInt(const std::string& key, int value) {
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

void PrefsStore::saveIfDirty() {
  if (dirty_ && save()) dirty_ = false;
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

/*
 * Wraps the page's storage functions and turns their integer results into Status and Write values,
 * so callers can tell a missing item from missing storage, and a full quota from a refusal.
 */
#include "app/web/BrowserStorage.h"

#include <chrono>
#include <cstdlib>

#include "app/web/WebPageBridge.h"

BrowserStorage::Item BrowserStorage::Get(const std::string& key) {
  char* value = nullptr;
  const int status = cannon_storage_get(key.c_str(), &value);
  Item item;
  if (status < 0) {
    item.status = Status::Unavailable;
  } else if (status > 0 && value) {
    item.status = Status::Found;
    item.value = value;
  }
  // The text was copied into the item above, so the buffer can go; free() accepts the null left
  // when there was no value.
  std::free(value);
  return item;
}

BrowserStorage::Write BrowserStorage::Set(const std::string& key, const std::string& value) {
  const int result = cannon_storage_set(key.c_str(), value.c_str());
  if (result > 0) return Write::Stored;
  return result == kStorageFull ? Write::Full : Write::Refused;
}

void BrowserStorage::Remove(const std::string& key) {
  cannon_storage_remove(key.c_str());
}

std::optional<std::string> BrowserStorage::SetAside(const std::string& key, const std::string& value) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::string aside = key + ".corrupt-" + std::to_string(ms);
  // The copy is written before the original is removed, so a failed write loses nothing.
  if (Set(aside, value) != Write::Stored) return std::nullopt;
  Remove(key);
  return aside;
}

void BrowserStorage::AskToPersist() {
  cannon_storage_persist();
}

/*
 * Reads the stored records at construction and keeps a copy in memory that save() replaces and
 * then tries to store. writable_ goes false when storage fails or a damaged value cannot be moved
 * away, and it is not set back.
 */
#include "app/web/BrowserRecords.h"

#include "app/web/BrowserStorage.h"
#include "platform/log/Debug.h"

using platform::Debug;

BrowserRecords::BrowserRecords(std::string key) : key_(std::move(key)) {
  const BrowserStorage::Item item = BrowserStorage::Get(key_);
  if (item.status == BrowserStorage::Status::Unavailable) {
    writable_ = false;
    return;
  }
  if (item.status == BrowserStorage::Status::Missing) return;
  std::string error;
  if (auto parsed = RunRecords::Parse(item.value, error)) {
    records_ = *parsed;
    return;
  }
  const std::optional<std::string> aside = BrowserStorage::SetAside(key_, item.value);
  if (!aside) {
    writable_ = false;
    Debug::Log("records: stored records are corrupt (" + error +
               ") and could not be set aside; records will not be kept this session");
    return;
  }
  Debug::Log("records: stored records are corrupt (" + error + "); set aside as " + *aside +
             ", starting without records");
}

bool BrowserRecords::save(const RunRecords& records) {
  // The memory copy is updated before the writable check, so records() stays current even when
  // nothing can be stored.
  records_ = records;
  if (!writable_) return false;
  if (BrowserStorage::Set(key_, records.ToJson())) return true;
  writable_ = false;
  Debug::Log("records: the browser keeps no storage for this page; records last until it closes");
  return false;
}

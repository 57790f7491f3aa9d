/*
 * Loads the player's records once, at construction, and writes them back through store(), which
 * save() calls at once and retry() calls on later frames. waiting_ marks records not yet stored,
 * and pause_ with retryAt_ spaces out the attempts after a full quota. Once writable_ turns false
 * it stays so, and records_ then lives in memory only.
 */
#include "app/web/BrowserRecords.h"

#include <algorithm>

#include "app/notices/SaveTexts.h"
#include "app/web/BrowserStorage.h"
#include "platform/log/Debug.h"

using platform::Debug;

namespace {
constexpr std::chrono::milliseconds kFirstPause{500};
constexpr std::chrono::milliseconds kLongestPause{30000};
}  // namespace

BrowserRecords::BrowserRecords(HoldsSave holdsSave, std::string key)
    : holdsSave_(std::move(holdsSave)), key_(std::move(key)) {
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
  records_ = records;
  if (!writable_) return false;
  waiting_ = true;
  // New records drop any pause left from an earlier full quota, so they are tried at once.
  pause_ = std::chrono::milliseconds{0};
  return store();
}

void BrowserRecords::retry() {
  if (!waiting_ || !writable_) return;
  // While only the lock is missing no pause is set, and each call tries again.
  if (pause_.count() > 0 && std::chrono::steady_clock::now() < retryAt_) return;
  store();
}

bool BrowserRecords::store() {
  // waiting_ stays true here, which is what lets retry() pick the records up once this tab holds
  // the save.
  if (!holdsSave_()) return false;
  // Another tab may have stored better records while this one waited: a write keeps the best of both.
  const BrowserStorage::Item stored = BrowserStorage::Get(key_);
  std::string error;
  RunRecords merged = records_;
  if (stored.status == BrowserStorage::Status::Found) {
    if (auto parsed = RunRecords::Parse(stored.value, error)) merged = records_.mergedWith(*parsed);
  }
  switch (BrowserStorage::Set(key_, merged.ToJson())) {
    case BrowserStorage::Write::Stored:
      records_ = merged;
      waiting_ = false;
      if (toldFull_) Debug::Log("records: stored again");
      toldFull_ = false;
      return true;
    case BrowserStorage::Write::Full:
      // Logged once per spell of full storage; toldFull_ is cleared by the next write that
      // succeeds.
      if (!toldFull_) Debug::Log(std::string("records: ") + SaveTexts::kStorageFull);
      toldFull_ = true;
      // Successive full answers wait 500, 1000, 2000, 4000, 8000 and 16000 ms, then 30000, as the
      // doubled 32000 is capped.
      pause_ = pause_.count() == 0 ? kFirstPause : std::min(pause_ * 2, kLongestPause);
      retryAt_ = std::chrono::steady_clock::now() + pause_;
      return false;
    case BrowserStorage::Write::Refused:
      break;
  }
  writable_ = false;
  waiting_ = false;
  Debug::Log("records: the browser keeps no storage for this page; records last until it closes");
  return false;
}

#include "platform/prefs/FilePrefsStore.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"
#include "platform/resources/BackgroundFileWriter.h"
#include "platform/resources/SafeFile.h"
#include "platform/resources/SessionLock.h"
#include "platform/resources/UserFolders.h"

namespace platform {

FilePrefsStore::FilePrefsStore(std::string path) : path_(std::move(path)) {
  lock_ = std::make_unique<SessionLock>(path_);
  if (lock_->held()) {
    sweep();
  } else {
    // Another copy has it, or the lock file cannot be made (a link or a folder at its name, a read-only
    // folder): either way nobody can tell this copy's writes from another's, so it writes nothing.
    lockFailed_ = lock_->state() == SessionLock::State::Failed;
    refuseWrites(lock_->reason() + "; this copy plays without saving");
    Debug::Log("prefs: " + lock_->reason() + "; this copy plays without saving");
    lock_.reset();
  }
  load();
}

void FilePrefsStore::sweep() {
  // Only the holder may sweep: another copy's temporary file could be in flight otherwise.
  if (const int stale = SafeFile::RemoveStaleTemporaries(path_); stale > 0) {
    Debug::Log("prefs: removed " + std::to_string(stale) + " temporary file(s) left beside " + path_);
  }
}

bool FilePrefsStore::retryLock() {
  if (!lockFailed_) return false;
  auto lock = std::make_unique<SessionLock>(path_);
  if (lock->state() == SessionLock::State::Failed) return false;  // still cannot: try at the next save
  lockFailed_ = false;
  if (!lock->held()) {
    refusal_ = lock->reason() + "; this copy plays without saving";
    return false;
  }
  // Unlocked, another copy may have written meanwhile: only a file still as this copy read it is ours.
  const SafeFile::ReadResult now = SafeFile::Read(path_);
  const bool same =
      now.status == SafeFile::ReadStatus::Missing ? !readText_ : readText_ && now.text == *readText_;
  if (!same) {
    refusal_ = path_ + " changed while this copy could not lock it; this copy plays without saving";
    Debug::Log("prefs: " + refusal_);
    return false;
  }
  lock_ = std::move(lock);
  writable_ = true;
  Debug::Log("prefs: " + lock_->lockPath() + " is locked now; saving");
  sweep();
  return true;
}

FilePrefsStore::~FilePrefsStore() {
  try {
    flush();
  } catch (...) {
    // Quitting: nothing left to tell.
  }
}

std::string FilePrefsStore::defaultPath() {
  if (const char* explicitPath = std::getenv("CANNON_RUN_PREFS"); explicitPath && *explicitPath) {
    return explicitPath;
  }
  const std::optional<std::string> base = UserFolders::DataHome();
  return base ? *base + "/cannon-run/prefs.json" : std::string();
}

void FilePrefsStore::refuseWrites(const std::string& why) {
  writable_ = false;
  refusal_ = why;
  // Known from the start, so the player is told before anything is lost, not at the first coin.
  noteProblem(why);
}

void FilePrefsStore::load() {
  const SafeFile::ReadResult file = SafeFile::Read(path_);
  if (file.status == SafeFile::ReadStatus::Missing) return;
  const bool retryable = lockFailed_;
  // Only a missing file or one read whole and well may later be written over by a lock taken late.
  lockFailed_ = false;
  if (file.status == SafeFile::ReadStatus::Unreadable) {
    // Present but not a file we can read (a folder, no permission): never write over it.
    if (writable_) refuseWrites("cannot read " + path_);
    Debug::Log("prefs: cannot read " + path_ + "; progress will not be saved this session");
    return;
  }
  std::map<std::string, int> parsed;
  std::string error;
  if (file.status == SafeFile::ReadStatus::TooLarge) {
    error = "larger than a progress file can be";
  } else if (Parse(file.text, parsed, error)) {
    values_ = std::move(parsed);
    lockFailed_ = retryable;
    readText_ = file.text;
    return;
  }
  if (!writable_) {
    // Another copy owns the file: it is that copy's to set aside.
    Debug::Log("prefs: " + path_ + " is corrupt (" + error + "); starting empty");
    return;
  }
  std::string why;
  const auto aside = SafeFile::SetAside(path_, why);
  if (!aside) {
    refuseWrites("the corrupt " + path_ + " could not be set aside");
    Debug::Log("prefs: " + path_ + " is corrupt (" + error + ") and could not be set aside (" + why +
               "); starting empty, progress will not be saved this session");
    return;
  }
  Debug::Log("prefs: " + path_ + " is corrupt (" + error + "); set aside as " + *aside + ", starting empty");
}

bool FilePrefsStore::save() {
  if (!writable_ && !retryLock()) {
    reportProblem(refusal_);
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  if (!writer_) writer_ = std::make_unique<BackgroundFileWriter>(path_);
  writer_->submit(doc.dump(2) + "\n");
  return true;
}

void FilePrefsStore::collectResults() {
  if (!writer_) return;
  const BackgroundFileWriter::Status status = writer_->status();
  if (status.error) {
    reportProblem(*status.error);
  } else if (status.written != seenWrites_) {
    reportRecovered();
  }
  seenWrites_ = status.written;
}

void FilePrefsStore::flush() {
  PrefsStore::flush();
  if (writer_) writer_->flush();
  collectResults();
}

}  // namespace platform

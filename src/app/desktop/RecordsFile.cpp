/*
 * Loads the records once in the constructor and keeps a copy in memory that stays usable whether
 * or not the disk is. The outcome of that load decides writable_, which save() checks before it
 * touches the file. Permission from mayWrite_ is separate: it is asked anew at every save.
 */
#include "app/desktop/RecordsFile.h"

#include "platform/log/Debug.h"
#include "platform/resources/SafeFile.h"

using platform::Debug;
using platform::SafeFile;

RecordsFile::RecordsFile(std::string path, MayWrite mayWrite)
    : path_(std::move(path)), mayWrite_(std::move(mayWrite)) {
  if (path_.empty()) {
    // Nowhere to keep them (no HOME): they last until the game quits.
    writable_ = false;
    return;
  }
  // Temporaries may belong to a write another copy has under way, so only a copy that may write
  // clears them.
  if (mayWrite_()) {
    if (const int stale = SafeFile::RemoveStaleTemporaries(path_); stale > 0) {
      Debug::Log("records: removed " + std::to_string(stale) + " temporary file(s) left beside " + path_);
    }
  }
  const SafeFile::ReadResult file = SafeFile::Read(path_);
  // No file is the normal first run: records_ stays empty and writable_ stays true, so the first
  // save creates it.
  if (file.status == SafeFile::ReadStatus::Missing) return;
  if (file.status != SafeFile::ReadStatus::Read) {
    writable_ = false;
    Debug::Log("records: cannot read " + path_ + "; records will not be kept this time");
    return;
  }
  std::string error;
  if (auto parsed = RunRecords::Parse(file.text, error)) {
    records_ = *parsed;
    return;
  }
  std::string why;
  const auto aside = SafeFile::SetAside(path_, why);
  if (!aside) {
    writable_ = false;
    Debug::Log("records: " + path_ + " is corrupt (" + error + ") and could not be set aside (" + why +
               "); records will not be kept this time");
    return;
  }
  Debug::Log("records: " + path_ + " is corrupt (" + error + "); set aside as " + *aside +
             ", starting without records");
}

std::string RecordsFile::PathBeside(const std::string& prefsPath) {
  const std::string::size_type slash = prefsPath.find_last_of('/');
  const std::string::size_type dot = prefsPath.find_last_of('.');
  // Only an extension of the file's own name goes ("a.b/prefs" keeps its dotted folder).
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  // "dir/prefs.json" has its slash at 3 and its dot at 9, giving "dir/prefs.records.json";
  // "dir/.prefs" has its dot right after the slash, so the whole name stays.
  return (hasExtension ? prefsPath.substr(0, dot) : prefsPath) + ".records.json";
}

bool RecordsFile::save(const RunRecords& records) {
  // Taken before any check, so records() shows the new values for this session even when nothing
  // reaches the disk.
  records_ = records;
  if (!writable_) return false;
  if (!mayWrite_()) {
    // toldRefused_ is never cleared, so repeated refusals log one line.
    if (!toldRefused_) Debug::Log("records: another copy of the game keeps " + path_ + "; not written");
    toldRefused_ = true;
    return false;
  }
  // The file may hold better records than this copy knew of (a copy that held the lock earlier).
  RunRecords merged = records;
  if (const SafeFile::ReadResult file = SafeFile::Read(path_); file.status == SafeFile::ReadStatus::Read) {
    std::string error;
    if (auto onDisk = RunRecords::Parse(file.text, error)) merged = records.mergedWith(*onDisk);
  }
  if (auto failure = SafeFile::WriteReplacing(path_, merged.ToJson())) {
    Debug::Log("records: " + *failure);
    return false;
  }
  // Adopted only after the write succeeded; from here memory matches what was written, including
  // better records found on disk.
  records_ = merged;
  return true;
}

#include "platform/prefs/FilePrefsStore.h"

#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"
#include "platform/resources/SafeFile.h"

namespace platform {

FilePrefsStore::FilePrefsStore(std::string path) : path_(std::move(path)) {
  load();
}

std::string FilePrefsStore::defaultPath() {
  if (const char* explicitPath = std::getenv("CANNON_RUN_PREFS"); explicitPath && *explicitPath) {
    return explicitPath;
  }
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/cannon-run/prefs.json";
}

namespace {

// Parses the whole file; returns false if it is not one object of key → 32-bit integer.
bool parsePrefs(const std::string& text, std::map<std::string, int>& out, std::string& error) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = e.what();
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
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      error = "value of \"" + key + "\" is out of range";
      return false;
    }
    out[key] = static_cast<int>(v);
  }
  return true;
}

}  // namespace

void FilePrefsStore::load() {
  const SafeFile::ReadResult file = SafeFile::Read(path_);
  if (file.status == SafeFile::ReadStatus::Missing) return;
  if (file.status == SafeFile::ReadStatus::Unreadable) {
    // Present but not a file we can read (a folder, no permission): never write over it.
    writable_ = false;
    Debug::Log("prefs: cannot read " + path_ + "; progress will not be saved this session");
    return;
  }
  std::map<std::string, int> parsed;
  std::string error;
  if (parsePrefs(file.text, parsed, error)) {
    values_ = std::move(parsed);
    return;
  }
  std::string why;
  const auto aside = SafeFile::SetAside(path_, why);
  if (!aside) {
    writable_ = false;
    Debug::Log("prefs: " + path_ + " is corrupt (" + error + ") and could not be set aside (" + why +
               "); starting empty, progress will not be saved this session");
    return;
  }
  Debug::Log("prefs: " + path_ + " is corrupt (" + error + "); set aside as " + *aside + ", starting empty");
}

bool FilePrefsStore::save() {
  if (!writable_) return false;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  if (auto error = SafeFile::WriteReplacing(path_, doc.dump(2) + "\n")) {
    Debug::Log("prefs: " + *error);
    return false;
  }
  return true;
}

}  // namespace platform

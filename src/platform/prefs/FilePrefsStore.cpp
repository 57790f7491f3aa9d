#include "platform/prefs/FilePrefsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"

namespace platform {

namespace fs = std::filesystem;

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
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // Unreadable but present: never write over what we could not read.
    writable_ = false;
    Debug::Log("prefs: cannot read " + path_ + "; progress will not be saved this session");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::map<std::string, int> parsed;
  std::string error;
  if (parsePrefs(buffer.str(), parsed, error)) {
    values_ = std::move(parsed);
    return;
  }
  const std::string aside = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::rename(path_, aside, ec);
  if (ec) {
    writable_ = false;
    Debug::Log("prefs: " + path_ + " is corrupt (" + error + ") and could not be set aside (" + ec.message() +
               "); starting empty, progress will not be saved this session");
    return;
  }
  Debug::Log("prefs: " + path_ + " is corrupt (" + error + "); set aside as " + aside + ", starting empty");
}

bool FilePrefsStore::save() {
  if (!writable_) return false;
  std::error_code ec;
  const fs::path target(path_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  const std::string text = doc.dump(2) + "\n";
  const std::string temp = path_ + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Debug::Log("prefs: cannot write " + temp + ": " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Debug::Log("prefs: cannot write " + temp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    Debug::Log("prefs: cannot flush " + temp + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    Debug::Log("prefs: cannot replace " + path_ + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace platform

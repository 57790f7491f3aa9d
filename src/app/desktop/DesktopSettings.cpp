#include "app/desktop/DesktopSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/log/Debug.h"

using platform::Debug;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMutedKey = "muted";
constexpr const char* kVolumeKey = "volume";

// Writes `text` to `path` through a temporary file beside it, flushed before it replaces the old file.
bool writeReplacing(const std::string& path, const std::string& text) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Debug::Log("settings: cannot write " + temp + ": " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Debug::Log("settings: cannot write " + temp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    Debug::Log("settings: cannot flush " + temp + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Debug::Log("settings: cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

DesktopSettings::DesktopSettings(std::string path) : path_(std::move(path)) {
  load();
}

std::string DesktopSettings::defaultPath() {
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/cannon-run/settings.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.config/cannon-run/settings.json";
  }
  return "cannon-run/settings.json";
}

void DesktopSettings::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  changed_ = true;
}

void DesktopSettings::setVolume(float volume) {
  if (!std::isfinite(volume)) return;
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (v == volume_) return;
  volume_ = v;
  changed_ = true;
}

void DesktopSettings::stepVolume(int steps) {
  const float whole = std::round(volume_ / kVolumeStep) + static_cast<float>(steps);
  setVolume(whole * kVolumeStep);
}

void DesktopSettings::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  if (!fs::is_regular_file(path_, ec) || !in) {
    writable_ = false;
    Debug::Log("settings: cannot read " + path_ + "; using the defaults, changes will not be saved");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();

  std::string error;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(buffer.str());
    if (!doc.is_object()) {
      error = "not a JSON object";
    } else if (doc.contains(kMutedKey) && !doc[kMutedKey].is_boolean()) {
      error = "\"muted\" is not true or false";
    } else if (doc.contains(kVolumeKey) && !doc[kVolumeKey].is_number()) {
      error = "\"volume\" is not a number";
    }
  } catch (const nlohmann::json::parse_error& e) {
    error = e.what();
  }
  if (error.empty()) {
    if (doc.contains(kMutedKey)) muted_ = doc[kMutedKey].get<bool>();
    if (doc.contains(kVolumeKey)) volume_ = std::clamp(doc[kVolumeKey].get<float>(), 0.0f, 1.0f);
    doc.erase(kMutedKey);
    doc.erase(kVolumeKey);
    others_ = std::move(doc);
    return;
  }

  // Never over an older set-aside copy, even one from the same second.
  const std::string stamp = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stamp;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = stamp + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    writable_ = false;
    Debug::Log("settings: " + path_ + " is corrupt (" + error + ") and could not be set aside (" +
               ec.message() + "); using the defaults, changes will not be saved");
    return;
  }
  Debug::Log("settings: " + path_ + " is corrupt (" + error + "); set aside as " + aside +
             ", using the defaults");
}

bool DesktopSettings::saveIfChanged() {
  if (!changed_) return true;
  if (!save()) return false;
  changed_ = false;
  return true;
}

bool DesktopSettings::save() {
  if (!writable_) return false;
  nlohmann::json doc = others_;
  doc[kMutedKey] = muted_;
  // Two decimals are all a volume needs; it keeps the file free of float noise.
  doc[kVolumeKey] = std::round(static_cast<double>(volume_) * 100.0) / 100.0;
  return writeReplacing(path_, doc.dump(2) + "\n");
}

/*
 * Holds the front end's settings in memory and mirrors them to a JSON file. The constructor loads
 * the file once; setters then change memory only and raise changed_ when a value really differs,
 * and saveIfChanged() writes when that flag is up. Two gates guard the file: writable_, cleared at
 * load when there is no path or the existing file must not be overwritten, and mayWrite_, asked
 * anew at each save.
 */
#include "app/desktop/DesktopSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"
#include "platform/resources/BoundedJson.h"
#include "platform/resources/SafeFile.h"
#include "platform/resources/UserFolders.h"

using platform::Debug;

namespace {

constexpr const char* kMutedKey = "muted";
constexpr const char* kVolumeKey = "volume";
constexpr const char* kLanguageKey = "language";
constexpr const char* kShareKey = "shareScores";
constexpr const char* kNameKey = "playerName";
constexpr const char* kAddressKey = "scoresAddress";

}  // namespace

DesktopSettings::DesktopSettings(std::string path, MayWrite mayWrite)
    : path_(std::move(path)), mayWrite_(std::move(mayWrite)) {
  // Runs before load(), and only for a copy that may write; a copy without that right leaves the
  // temporaries alone.
  if (!path_.empty() && mayWrite_()) {
    if (const int stale = platform::SafeFile::RemoveStaleTemporaries(path_); stale > 0) {
      Debug::Log("settings: removed " + std::to_string(stale) + " temporary file(s) left beside " + path_);
    }
  }
  load();
}

std::string DesktopSettings::defaultPath() {
  const std::optional<std::string> base = platform::UserFolders::ConfigHome();
  return base ? *base + "/cannon-run/settings.json" : std::string();
}

void DesktopSettings::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  changed_ = true;
}

void DesktopSettings::setVolume(float volume) {
  // Needed before the clamp, which would pass a NaN through; NaN also differs from itself, so it
  // would always count as a change.
  if (!std::isfinite(volume)) return;
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (v == volume_) return;
  volume_ = v;
  changed_ = true;
}

void DesktopSettings::setLanguage(const std::string& code) {
  if (language_ == code) return;
  language_ = code;
  changed_ = true;
}

void DesktopSettings::setSharing(const std::string& share, const std::string& name) {
  if (shareScores_ == share && playerName_ == name) return;
  shareScores_ = share;
  playerName_ = name;
  changed_ = true;
}

void DesktopSettings::stepVolume(int steps) {
  // Counts in whole steps, so an uneven volume snaps first: 0.73 is 7.3 steps, rounds to 7, and
  // one step up gives 0.8. At full volume a step up asks for 1.1, which setVolume() clamps back to
  // 1 and treats as no change.
  const float whole = std::round(volume_ / kVolumeStep) + static_cast<float>(steps);
  setVolume(whole * kVolumeStep);
}

void DesktopSettings::load() {
  if (path_.empty()) {
    // Nowhere to keep them (no HOME): the defaults, kept in memory.
    writable_ = false;
    return;
  }
  const platform::SafeFile::ReadResult file = platform::SafeFile::Read(path_);
  // writable_ stays true here, so a later change can still be saved to this path.
  if (file.status == platform::SafeFile::ReadStatus::Missing) return;
  if (file.status == platform::SafeFile::ReadStatus::Unreadable) {
    // The file exists but its content is unknown, so saving is blocked rather than replacing it
    // with defaults.
    writable_ = false;
    Debug::Log("settings: cannot read " + path_ + "; using the defaults, changes will not be saved");
    return;
  }

  std::string error;
  nlohmann::json doc;
  try {
    doc = platform::BoundedJson::Parse(file.text);
    // Each check asks contains() first, because operator[] on a non-const JSON object would insert
    // a null for a missing key. The first failure ends the chain, so the log names one reason.
    if (!doc.is_object()) {
      error = "not a JSON object";
    } else if (doc.contains(kMutedKey) && !doc[kMutedKey].is_boolean()) {
      error = "\"muted\" is not true or false";
    } else if (doc.contains(kVolumeKey) && !doc[kVolumeKey].is_number()) {
      error = "\"volume\" is not a number";
    } else if (doc.contains(kLanguageKey) && !doc[kLanguageKey].is_string()) {
      error = "\"language\" is not a text";
    } else if (doc.contains(kShareKey) && doc[kShareKey] != "yes" && doc[kShareKey] != "no") {
      error = "\"shareScores\" is not \"yes\" or \"no\"";
    } else if (doc.contains(kNameKey) &&
               (!doc[kNameKey].is_string() || doc[kNameKey].get<std::string>().size() > 200)) {
      error = "\"playerName\" is not a short text";
    } else if (doc.contains(kAddressKey) && !doc[kAddressKey].is_string()) {
      error = "\"scoresAddress\" is not a text";
    }
  } catch (const std::exception& e) {
    // Every JSON error (syntax, a number too large for a double, nesting too deep) means a damaged file.
    error = e.what();
  }
  // Values are applied only once the whole document has passed, so one bad entry leaves every
  // setting at its default instead of a mixture. A missing key keeps its default too. Members are
  // set directly, not through the setters, so loading does not raise changed_.
  if (error.empty()) {
    if (doc.contains(kMutedKey)) muted_ = doc[kMutedKey].get<bool>();
    // Clamped as a double: a huge value must not be narrowed to float first.
    if (doc.contains(kVolumeKey))
      volume_ = static_cast<float>(std::clamp(doc[kVolumeKey].get<double>(), 0.0, 1.0));
    if (doc.contains(kLanguageKey)) language_ = doc[kLanguageKey].get<std::string>();
    if (doc.contains(kShareKey)) shareScores_ = doc[kShareKey].get<std::string>();
    if (doc.contains(kNameKey)) playerName_ = doc[kNameKey].get<std::string>();
    if (doc.contains(kAddressKey)) scoresAddress_ = doc[kAddressKey].get<std::string>();
    return;
  }

  std::string why;
  // Moving the damaged file away frees the path for a later save. If that fails, writable_ goes
  // false so the only copy is not overwritten.
  const auto aside = platform::SafeFile::SetAside(path_, why);
  if (!aside) {
    writable_ = false;
    Debug::Log("settings: " + path_ + " is corrupt (" + error + ") and could not be set aside (" + why +
               "); using the defaults, changes will not be saved");
    return;
  }
  Debug::Log("settings: " + path_ + " is corrupt (" + error + "); set aside as " + *aside +
             ", using the defaults");
}

bool DesktopSettings::saveIfChanged() {
  if (!changed_) return true;
  // changed_ stays up after a failed write, so the next call tries again.
  if (!save()) return false;
  changed_ = false;
  return true;
}

bool DesktopSettings::save() {
  if (!writable_ || !mayWrite_()) return false;
  // Known keys only: anything else in the file (however big or deep) is never carried along.
  nlohmann::json doc = nlohmann::json::object();
  doc[kMutedKey] = muted_;
  // Unset values are left out, so the next load still sees them as not chosen.
  if (language_) doc[kLanguageKey] = *language_;
  if (shareScores_) doc[kShareKey] = *shareScores_;
  if (!playerName_.empty()) doc[kNameKey] = playerName_;
  if (scoresAddress_) doc[kAddressKey] = *scoresAddress_;
  // Two decimals are all a volume needs; it keeps the file free of float noise.
  doc[kVolumeKey] = std::round(static_cast<double>(volume_) * 100.0) / 100.0;
  // With the replace handler, invalid UTF-8 in a text becomes the replacement character; the
  // default handler would make dump() throw.
  if (auto failure = platform::SafeFile::WriteReplacing(
          path_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    Debug::Log("settings: " + *failure);
    return false;
  }
  return true;
}

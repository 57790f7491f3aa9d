/*
 * Keeps the player's settings as one JSON object in browser storage and passes the sound part on
 * to the audio system. Construction loads and then applies, so the defaults are applied when
 * nothing usable is stored. After that each change updates the fields and rewrites the whole
 * object, which keeps the other settings in it.
 */
#include "app/web/WebSoundSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/web/BrowserStorage.h"
#include "app/web/WebPageBridge.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Debug.h"
#include "platform/resources/BoundedJson.h"

using platform::Debug;

WebSoundSettings::WebSoundSettings(platform::AudioSystem& audio, std::string key)
    : audio_(audio), key_(std::move(key)) {
  load();
  apply();
}

void WebSoundSettings::load() {
  const BrowserStorage::Item item = BrowserStorage::Get(key_);
  if (item.status != BrowserStorage::Status::Found) return;
  nlohmann::json doc;
  try {
    doc = platform::BoundedJson::Parse(item.value);
  } catch (const std::exception&) {
    doc = nlohmann::json();  // null: not an object, so set aside below
  }
  // Everything is checked before a field is set, so one bad entry leaves all the defaults in
  // place. A missing key is fine, and testing contains() first keeps operator[] from adding it as
  // null. The name's limit counts bytes, not letters.
  const bool good =
      doc.is_object() && (!doc.contains("muted") || doc["muted"].is_boolean()) &&
      (!doc.contains("volume") || doc["volume"].is_number()) &&
      (!doc.contains("language") || doc["language"].is_string()) &&
      (!doc.contains("shareScores") || doc["shareScores"] == "yes" || doc["shareScores"] == "no") &&
      (!doc.contains("playerName") ||
       (doc["playerName"].is_string() && doc["playerName"].get<std::string>().size() <= 200));
  if (!good) {
    if (const std::optional<std::string> aside = BrowserStorage::SetAside(key_, item.value)) {
      Debug::Log("settings: stored sound settings are corrupt; set aside as " + *aside +
                 ", using the defaults");
    } else {
      Debug::Log(
          "settings: stored sound settings are corrupt and could not be set aside; using the defaults");
    }
    return;
  }
  muted_ = doc.value("muted", false);
  const double v = doc.value("volume", 1.0);
  if (doc.contains("language")) language_ = doc["language"].get<std::string>();
  if (doc.contains("shareScores")) shareScores_ = doc["shareScores"].get<std::string>();
  if (doc.contains("playerName")) playerName_ = doc["playerName"].get<std::string>();
  // A stored volume outside the range is pulled in: 1.7 becomes 1.0.
  volume_ = std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 1.0f;
}

void WebSoundSettings::store() {
  nlohmann::json doc = {{"muted", muted_}, {"volume", std::round(volume_ * 10.0f) / 10.0f}};
  if (language_) doc["language"] = *language_;
  if (shareScores_) doc["shareScores"] = *shareScores_;
  if (!playerName_.empty()) doc["playerName"] = playerName_;
  // Bytes that are not valid UTF-8 are replaced; with the default handler dump() would throw on
  // them.
  BrowserStorage::Set(key_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void WebSoundSettings::apply() {
  audio_.setMasterVolume(volume_);
  audio_.setMuted(muted_);
}

void WebSoundSettings::setLanguage(const std::string& code) {
  // An unset language equals no code, so the first choice is stored; choosing the same one again
  // writes nothing.
  if (language_ == code) return;
  language_ = code;
  store();
}

void WebSoundSettings::setSharing(const std::string& share, const std::string& name) {
  if (shareScores_ == share && playerName_ == name) return;
  shareScores_ = share;
  playerName_ = name;
  store();
}

void WebSoundSettings::toggleMute() {
  muted_ = !muted_;
  apply();
  store();
  Debug::Log(muted_ ? "sound: off" : "sound: on");
}

void WebSoundSettings::stepVolume(int steps) {
  // Rounding to whole tenths stops float error from building up: 0.7 and one step down is 7 - 1 =
  // 6, so 0.6. The clamp holds a step past either end at 0 or 1.
  volume_ = std::clamp(std::round(volume_ * 10.0f + static_cast<float>(steps)) / 10.0f, 0.0f, 1.0f);
  apply();
  store();
  Debug::Log("sound: volume " + std::to_string(std::lround(volume_ * 100.0f)) + "%");
}

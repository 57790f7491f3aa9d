/*
 * Turns packaged JSON text into a complete set of ad identifiers or none, never a half-filled one.
 * Load fetches and parses the text, then passes it to FromJson, which logs nothing itself and
 * explains a refusal through `error` for Load to log.
 */
#include "ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "platform/log/Debug.h"
#include "platform/resources/Resources.h"

namespace {
const char* const kFile = "ads.json";

// The string under `key`, or none when it is absent, not a string or empty.
std::optional<std::string> identifier(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  // The order matters: `it` can't be dereferenced at the end, and get_ref throws on a value that
  // isn't a string.
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
  return it->get<std::string>();
}
}  // namespace

std::optional<AdSettings> AdSettings::Load() {
  const std::optional<std::string> text = platform::Resources::LoadText(kFile);
  if (!text) {
    platform::Debug::Log(std::string(kFile) + ": not found among the packaged resources; no ads are shown");
    return std::nullopt;
  }
  // A syntax error is logged by the parser, with line and column.
  const std::optional<nlohmann::json> j = platform::TextFile::ParseJson(*text, kFile);
  if (!j) return std::nullopt;
  std::string error;
  std::optional<AdSettings> s = FromJson(*j, error);
  if (!s) platform::Debug::Log(std::string(kFile) + ": " + error + "; no ads are shown");
  return s;
}

std::optional<AdSettings> AdSettings::FromJson(const nlohmann::json& j, std::string& error) {
  // find gives end() on an array, so without this `[]` would be reported as a bad appId.
  if (!j.is_object()) {
    error = "expected an object of identifiers";
    return std::nullopt;
  }
  AdSettings s;
  // Checked in this order up to the first bad one: `{}` names appId only.
  const std::pair<const char*, std::string*> fields[] = {
      {"appId", &s.appId}, {"bannerUnitId", &s.bannerUnitId}, {"interstitialUnitId", &s.interstitialUnitId}};
  for (const auto& [key, out] : fields) {
    std::optional<std::string> value = identifier(j, key);
    if (!value) {
      error = std::string("\"") + key + "\" must be a non-empty string";
      return std::nullopt;
    }
    *out = std::move(*value);
  }
  return s;
}

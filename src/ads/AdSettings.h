#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

/// The advertiser's account as the ad SDK knows it: the three identifiers packaged in "ads.json".
struct AdSettings {
  std::string appId;
  std::string bannerUnitId;
  std::string interstitialUnitId;

  /// Reads the packaged "ads.json"; on a missing or malformed file logs one line and gives none.
  [[nodiscard]] static std::optional<AdSettings> Load();
  /// The identifiers of a parsed "ads.json"; none with `error` naming the field when one is wrong.
  [[nodiscard]] static std::optional<AdSettings> FromJson(const nlohmann::json& j, std::string& error);
};

#pragma once

#include <optional>
#include <string>

/// The advertiser's account as the ad SDK knows it: the three identifiers packaged in "ads.json".
struct AdSettings {
  std::string appId;
  std::string bannerUnitId;
  std::string interstitialUnitId;

  /// Reads the packaged "ads.json"; on a missing or malformed file logs one line and gives none.
  [[nodiscard]] static std::optional<AdSettings> Load();
};

#pragma once

#include <string>
#include <vector>

namespace platform {

/// One call made to the ad SDK stand-in, as recorded for tests.
struct AdCall {
  /// "Initialize", "CreateBanner", "CreateAdRequest", "LoadBanner", "DestroyBanner", "CreateInterstitial",
  /// "LoadInterstitial", "ShowInterstitial", "IsLoaded".
  std::string operation;
  /// The banner, interstitial or request the call is about (0 for Initialize).
  int target = 0;
  std::vector<std::string> arguments;

  /// "Operation#target(arg, arg)".
  [[nodiscard]] std::string text() const;
};

}  // namespace platform

#pragma once

#include <string>

namespace platform {

/// Entry point of the ad SDK stand-in.
class MobileAds {
 public:
  /// Initialises the SDK with the ad network's application id.
  static void Initialize(const std::string& appId);
};

}  // namespace platform

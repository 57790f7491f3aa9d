/*
 * Passes the application id on to the AdsSystem of the current engine.
 */
#include "platform/ads/MobileAds.h"

#include "platform/ads/AdsSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void MobileAds::Initialize(const std::string& appId) {
  Engine::current().module<AdsSystem>().initialize(appId);
}

}  // namespace platform

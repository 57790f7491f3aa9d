/*
 * Wraps an id that the current engine's ads module issues and records.
 */
#include "platform/ads/AdRequest.h"

#include "platform/ads/AdsSystem.h"
#include "platform/core/Engine.h"

namespace platform {

AdRequest AdRequest::Builder::Build() const {
  return AdRequest(Engine::current().module<AdsSystem>().createRequest());
}

}  // namespace platform

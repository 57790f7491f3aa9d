#include "screen/ParticleManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/time/Time.h"

namespace {
constexpr float kLifetime = 2.0f;

bool isEffectCopy(const std::string& n) {
  // The explosion template's name ends in a blank, so its copies carry one before "(Clone)".
  return n == "Vfx_Muzzle(Clone)" || n == "ScrewSplash(Clone)" || n == "Vfx_Boom (Clone)";
}
}  // namespace

void ParticleManager::Start() {
  time1 = platform::Time::time();
}

void ParticleManager::Update() {
  Timer();
}

void ParticleManager::Timer() {
  if (!isEffectCopy(name())) return;
  time2 = platform::Time::time();
  if (time2 - time1 > kLifetime) platform::Destroy(gameObject());
}

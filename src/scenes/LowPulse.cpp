#include "scenes/LowPulse.h"

#include <cmath>

#include "cannon/CanonMovement.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

bool LowPulse::Low(Watch watch, float value) noexcept {
  // A cannon at 0 or below is gone: nothing left to warn about.
  if (!(value > 0.0f) && watch == Watch::Health) return false;
  return watch == Watch::Health ? value <= kLowHealth : value <= kLowAmmo;
}

bool LowPulse::low() const {
  if (!cannon) return false;
  return Low(watch, watch == Watch::Health ? cannon->health : cannon->cAmmo);
}

void LowPulse::Start() {
  base_ = graphic->color;
}

void LowPulse::Update() {
  if (!low()) {
    graphic->color = base_;
    return;
  }
  // On the real clock, so it still throbs behind the pause menu.
  const float t = platform::Time::realtimeSinceStartup();
  const float k = 0.5f + 0.5f * std::sin(t * kRate * 2.0f * 3.14159265f);
  graphic->color = {base_.r + (flash.r - base_.r) * k, base_.g + (flash.g - base_.g) * k,
                    base_.b + (flash.b - base_.b) * k, base_.a};
}

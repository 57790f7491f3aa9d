#include "scenes/PriceShake.h"

#include <cmath>

#include "menus/UpgradeButon.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::RectTransform;

int PriceShake::level() const {
  const UpgradeButon& b = *button;
  const std::string& n = b.name();
  if (n == "UpgradeVel") return b.ammo;
  if (n == "UpgradeDam") return b.damage;
  if (n == "UpgradeHealth") return b.health;
  if (n == "UpgradeTime") return b.time;
  return -1;
}

void PriceShake::OnPointerDown(platform::PointerEvent& /*event*/) {
  levelAtPress_ = level();
}

void PriceShake::OnPointerUp(platform::PointerEvent& /*event*/) {
  // The button's own release ran first (it was added first) and raised its level if it bought a step.
  if (levelAtPress_ < 0 || level() != levelAtPress_) return;
  levelAtPress_ = -1;
  ++refusals_;
  if (!price_) {
    price_ = button->CostText->gameObject().GetComponent<RectTransform>();
    rest_ = price_->anchoredPosition;
  }
  left_ = kSeconds;
}

void PriceShake::Update() {
  if (left_ <= 0.0f || !price_) return;
  // On the real clock: the workshop may be entered with the game's clock stopped.
  left_ -= platform::Time::unscaledDeltaTime();
  const float fade = std::fmax(0.0f, left_ / kSeconds);
  const float swing = std::sin((kSeconds - left_) * 55.0f) * kReach * fade;
  price_->anchoredPosition = {rest_.x + (left_ > 0.0f ? swing : 0.0f), rest_.y};
}

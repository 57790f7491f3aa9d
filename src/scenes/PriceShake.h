#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class UpgradeButon;
namespace platform {
class RectTransform;
}

/// Sits beside an upgrade button and shakes its price when a press buys nothing (not enough screws, or
/// the upgrade is at its top), so a refusal is seen, not just missed. It tells a refusal by the button's
/// own level copy: unchanged by the release means the purchase was turned down.
class PriceShake : public platform::Component {
 public:
  static constexpr float kSeconds = 0.45f;
  /// How far the price swings, in canvas units.
  static constexpr float kReach = 18.0f;

  platform::Ref<UpgradeButon> button;

  /// Purchases turned down so far.
  [[nodiscard]] long long refusals() const noexcept { return refusals_; }
  /// True while the price shakes.
  [[nodiscard]] bool shaking() const noexcept { return left_ > 0.0f; }

  void OnPointerDown(platform::PointerEvent& event) override;
  void OnPointerUp(platform::PointerEvent& event) override;
  void Update() override;

 private:
  [[nodiscard]] int level() const;

  int levelAtPress_ = -1;
  long long refusals_ = 0;
  float left_ = 0.0f;
  platform::Ref<platform::RectTransform> price_;
  platform::Vector2 rest_{0.0f};
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class CanonMovement;
namespace platform {
class Graphic;
}

/// Makes a part of the run's screen throb while the cannon runs low: the health bar at a third or less,
/// the ammunition count at a handful of shots. It only reads the cannon and only changes a colour.
class LowPulse : public platform::Component {
 public:
  enum class Watch { Health, Ammo };
  /// Health at or under this is low (the bar a third full or less).
  static constexpr float kLowHealth = 33.0f;
  /// Ammunition at or under this is low.
  static constexpr float kLowAmmo = 5.0f;
  /// Throbs a second.
  static constexpr float kRate = 3.0f;

  Watch watch = Watch::Health;
  platform::Ref<CanonMovement> cannon;
  platform::Ref<platform::Graphic> graphic;
  /// The colour at the top of a throb.
  platform::Color flash{1.0f, 0.25f, 0.2f, 1.0f};

  /// Whether the watched value is low for this cannon's numbers.
  [[nodiscard]] static bool Low(Watch watch, float value) noexcept;
  [[nodiscard]] bool low() const;

  void Start() override;
  void Update() override;

 private:
  platform::Color base_;
};

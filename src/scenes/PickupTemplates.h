#pragma once

#include "platform/core/Prefab.h"

/// What destroyed enemies and spawn zones leave on the track; all tagged "Coin", collected by touch.
class PickupTemplates {
 public:
  /// "CoinParent": a screw, worth one coin.
  [[nodiscard]] static platform::PrefabRef Screw();
  /// "Bullets": 20 rounds of ammunition; spawned lying flat (−90 degrees about x).
  [[nodiscard]] static platform::PrefabRef Ammo();
  /// "Health": a first-aid box, +20 health.
  [[nodiscard]] static platform::PrefabRef Health();
  /// "DoubleBullet": one more fire level for 20 seconds.
  [[nodiscard]] static platform::PrefabRef DoubleBullet();
};

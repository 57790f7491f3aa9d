#pragma once

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

/// The drop routines that turrets, drills, planes and the spawn zones share: scattering screws over a
/// zone, and the chance-based pick-up spawn.
class EnemyDrops {
 public:
  /// One of the three pick-ups and the chance it is offered with at a death.
  struct PickupOffer {
    const platform::PrefabRef* collectable;
    float numCollectables;
  };

  /// Spawns `numScrew` copies of `screw` over the x–z extent of the collider on `zone`, on the plane through
  /// the zone's origin, each with the template's own rotation. `size` and `center` keep the last measure.
  static void ScatterScrews(int numScrew, const platform::PrefabRef& screw, const platform::GameObject& zone,
                            platform::Vector3& size, platform::Vector3& center);

  /// Pick-ups lie flat (−90° about x) except the health and double-bullet ones, which are modelled upright.
  [[nodiscard]] static platform::Quaternion CollectableRotation(const platform::PrefabRef& collectable);

  /// How many copies a draw r in [0, 1] gives: the ceiling of numCollectables − r, none below 1.
  [[nodiscard]] static int CollectableCount(float numCollectables, float r);

  /// Draws r, then spawns that many copies of `collectable`, asking `place` for each copy's position.
  static void SpawnCollectables(const platform::PrefabRef& collectable, float numCollectables,
                                const std::function<platform::Vector3()>& place);

  /// The death-time draw among the three pick-ups: double bullet 0.1, health 0.2, ammunition 0.3.
  [[nodiscard]] static PickupOffer DrawPickup(const platform::PrefabRef& doubleBullet,
                                              const platform::PrefabRef& healthPickup,
                                              const platform::PrefabRef& ammoPickup);
};

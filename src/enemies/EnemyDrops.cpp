/*
 * Spawns what enemies leave behind: screws scattered at random over a zone's collider, and
 * pick-ups whose number depends on a random draw. DrawPickup chooses a template and its chance,
 * and SpawnCollectables turns that chance into a count and places the copies.
 */
#include "enemies/EnemyDrops.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"

using namespace platform;

void EnemyDrops::ScatterScrews(int numScrew, const PrefabRef& screw, const GameObject& zone, Vector3& size,
                               Vector3& center) {
  for (int i = 0; i < numScrew; ++i) {
    // Measured again for every screw: the zone moves with its enemy.
    size = zone.GetComponent<Collider>()->bounds().size();
    center = zone.transform().position();
    // Offsets run half the extent to either side of the centre; height is left at that of the
    // zone's origin.
    const float dx = Random::Range(-size.x * 0.5f, size.x * 0.5f);
    const float dz = Random::Range(-size.z * 0.5f, size.z * 0.5f);
    Instantiate(screw, center + Vector3(dx, 0.0f, dz));
  }
}

Quaternion EnemyDrops::CollectableRotation(const PrefabRef& collectable) {
  if (!collectable) throw MissingReferenceError("MissingReferenceError: no pick-up template is set");
  const std::string& name = collectable->name();
  if (name == "Health" || name == "DoubleBullet") return kIdentity;
  return Euler(-90.0f, 0.0f, 0.0f);
}

int EnemyDrops::CollectableCount(float numCollectables, float r) {
  // With 0.3, r = 0.1 gives ceil(0.2) = 1 and r = 0.5 gives ceil(-0.2) = 0, so a fraction acts as
  // a chance. A value of 1.3 gives one or two copies.
  const float n = std::ceil(numCollectables - r);
  return n > 0.0f ? static_cast<int>(n) : 0;
}

void EnemyDrops::SpawnCollectables(const PrefabRef& collectable, float numCollectables,
                                   const std::function<Vector3()>& place) {
  // An unset template throws here, even when the count would have been zero.
  const Quaternion rotation = CollectableRotation(collectable);
  const int count = CollectableCount(numCollectables, Random::Range(0.0f, 1.0f));
  for (int i = 0; i < count; ++i) Instantiate(collectable, place(), rotation);
}

EnemyDrops::PickupOffer EnemyDrops::DrawPickup(const PrefabRef& doubleBullet, const PrefabRef& healthPickup,
                                               const PrefabRef& ammoPickup) {
  // The offer keeps the address of the caller's template reference, which must outlive it.
  switch (Random::Range(0, 3)) {
    case 2:
      return {&doubleBullet, 0.1f};
    case 1:
      return {&healthPickup, 0.2f};
    default:
      return {&ammoPickup, 0.3f};
  }
}

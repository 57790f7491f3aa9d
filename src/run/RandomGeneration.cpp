/*
 * Fills one spawn zone when it starts. Start copies the boss flag and level from the Score1 on the
 * "DataBaseHandler" object and fetches the stats records from its BaseDatosHandler, then runs the
 * enemy, log and pick-up spawners. Each spawner calls measure() first, because scatter() draws its
 * points from the size and center stored there.
 */
#include "run/RandomGeneration.h"

#include <cmath>
#include <vector>

#include "enemies/EnemyDrops.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"

using namespace platform;

namespace {

const std::string kDataBase = "DataBaseHandler";

// Draw ranges [min, max) of the enemy counts, by level 0 to 9.
struct CountRanges {
  int turrets[2];
  int drills[2];
  int planes[2];
};
constexpr CountRanges kCounts[10] = {
    {{3, 5}, {2, 3}, {1, 3}}, {{3, 5}, {2, 3}, {1, 3}}, {{3, 6}, {2, 4}, {2, 5}}, {{3, 6}, {2, 4}, {2, 5}},
    {{4, 6}, {3, 5}, {3, 6}}, {{4, 6}, {3, 5}, {3, 6}}, {{5, 8}, {4, 6}, {4, 6}}, {{5, 8}, {4, 6}, {4, 6}},
    {{6, 9}, {5, 7}, {6, 8}}, {{6, 9}, {5, 7}, {6, 9}},
};

}  // namespace

void RandomGeneration::Start() {
  score1 = GameObject::Find(kDataBase)->GetComponent<Score1>();
  eliminado = score1->eliminado;
  level = score1->nivelActual();
  baseDatos = GameObject::Find(kDataBase)->GetComponent<BaseDatosHandler>();
  turret = baseDatos->FindByName("turret");
  drill = baseDatos->FindByName("drill");
  plane = baseDatos->FindByName("plane");
  log = baseDatos->FindByName("log");
  if (eliminado) randomSpawn();
  if (name() == "SpawnZoneLog") randomLog();
  randomCollectables(ammoPickup, 1.0f);
  randomCollectables(healthPickup, 0.3f);
  randomCollectables(doubleBullet, 0.1f);
}

bool RandomGeneration::receive(const std::string& name, const Notification& /*n*/) {
  if (name != "UpgradeTime") return false;
  UpgradeTime();
  return true;
}

void RandomGeneration::UpgradeTime() {
  level += 1;
}

void RandomGeneration::measure() {
  size = GetComponent<Collider>()->bounds().size();
  center = transform().position();
}

// Draws x and z up to half the measured size either side of center; height is added to the zone's
// own y, so it is an offset, not a world height.
Vector3 RandomGeneration::scatter(float height) {
  const float rx = Random::Range(-size.x / 2.0f, size.x / 2.0f);
  const float rz = Random::Range(-size.z / 2.0f, size.z / 2.0f);
  return center + Vector3(rx, height, rz);
}

void RandomGeneration::randomSpawn() {
  measure();
  // Outside 0 to 9 the counts keep their earlier values, 0 at first, which ends the method at the
  // n <= 0 test.
  if (level >= 0 && level <= 9) {
    // Upper bounds are exclusive: level 2 gives 3 to 5 turrets, 2 or 3 drills and 2 to 4 planes.
    const CountRanges& c = kCounts[level];
    numTurrets = Random::Range(c.turrets[0], c.turrets[1]);
    numDrills = Random::Range(c.drills[0], c.drills[1]);
    numPlanes = Random::Range(c.planes[0], c.planes[1]);
  }
  const int n = numTurrets + numDrills + numPlanes;
  if (n <= 0) return;
  std::vector<Vector3> placed;
  placed.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The index picks the kind: with counts 3, 2 and 1, i 0 to 2 are turrets, 3 and 4 drills, 5
    // the plane.
    const bool isTurret = i < numTurrets;
    const bool isDrill = !isTurret && i < numTurrets + numDrills;
    const Character& stats = isTurret ? *turret : (isDrill ? *drill : *plane);
    Vector3 p = scatter(stats.height);
    // Only the newcomer moves, and only back; it is not tested again against the ones already passed.
    for (const Vector3& earlier : placed) {
      // Pushes add up: from z 10, an earlier 9 moves p to between 7 and 8, and an earlier 7 tested
      // next moves it on to between 4 and 6.
      if (std::abs(earlier.z - p.z) < 1.5f) p.z += Random::Range(-3.0f, -2.0f);
    }
    placed.push_back(p);
    if (isTurret) {
      Instantiate(Enemy, p, kIdentity);
    } else if (isDrill) {
      Instantiate(Drill, p, Euler(0.0f, -90.0f, 90.0f));
    } else {
      Instantiate(Plane, p, Euler(0.0f, -90.0f, 0.0f));
    }
  }
}

void RandomGeneration::randomLog() {
  measure();
  for (int i = 0; i < numLogs; ++i) Instantiate(Log, scatter(log->height), Euler(0.0f, -90.0f, 0.0f));
}

void RandomGeneration::randomCollectables(const PrefabRef& collectable, float numCollectables) {
  measure();
  EnemyDrops::SpawnCollectables(collectable, numCollectables, [this] { return scatter(0.5f); });
}

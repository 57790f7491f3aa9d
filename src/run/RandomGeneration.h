#pragma once

#include <string>

#include "data/BaseDatosHandler.h"
#include "data/CharacterRef.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"
#include "run/Score1.h"

/// A spawn zone: when it starts it fills its collider's area once with turrets, drills and planes (more at
/// higher levels, none during a boss fight), logs if it is the "SpawnZoneLog", and a chance of each pick-up.
class RandomGeneration : public platform::Component {
 private:
  platform::Vector3 size{0.0f};
  platform::Vector3 center{0.0f};

 public:
  /// Turret template.
  platform::PrefabRef Enemy;
  platform::PrefabRef Drill;
  platform::PrefabRef Plane;
  platform::PrefabRef Log;
  platform::Ref<BaseDatosHandler> baseDatos;
  /// Stats records; only their spawn heights are used here.
  CharacterRef turret;
  CharacterRef drill;
  CharacterRef plane;
  CharacterRef log;
  platform::PrefabRef ammoPickup;
  platform::PrefabRef healthPickup;
  platform::PrefabRef doubleBullet;

 private:
  platform::Ref<Score1> score1;
  int numTurrets = 0;
  int numDrills = 0;
  int numPlanes = 0;
  int level = 0;
  bool eliminado = false;

 public:
  /// Logs scattered by a zone named "SpawnZoneLog".
  int numLogs = 0;

  void Start() override;
  bool receive(const std::string& name, const platform::Notification& n) override;

  /// Only reached through another observer of "UpgradeTime" on the same object; the start reads the
  /// director's level anyway.
  void UpgradeTime();

 private:
  void measure();
  [[nodiscard]] platform::Vector3 scatter(float height);
  void randomSpawn();
  void randomLog();
  void randomCollectables(const platform::PrefabRef& collectable, float numCollectables);
};

#pragma once

#include "platform/core/Prefab.h"

/// Every template of the game scene, made once per scene build and wired to each other.
struct GameTemplates {
  platform::PrefabRef muzzle;
  platform::PrefabRef screwSplash;
  platform::PrefabRef boom;
  platform::PrefabRef bossAppear;
  platform::PrefabRef screw;
  platform::PrefabRef ammo;
  platform::PrefabRef health;
  platform::PrefabRef doubleBullet;
  platform::PrefabRef canonBullet;
  platform::PrefabRef enemyBullet;
  platform::PrefabRef turret;
  platform::PrefabRef drill;
  platform::PrefabRef plane;
  platform::PrefabRef log;
  platform::PrefabRef rocket;
  platform::PrefabRef boss;
  platform::PrefabRef ground;
  platform::PrefabRef groundLog;
  platform::PrefabRef groundV2;

  [[nodiscard]] static GameTemplates Make();
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Collider.h"

/// Lays the ground ahead: whenever a tile leaves this volume it spawns the next one 63.9 beyond the newest
/// tile that entered, while fewer than three created tiles are outstanding.
class Creador : public platform::Component {
 public:
  platform::PrefabRef ground;
  platform::PrefabRef groundLog;
  platform::PrefabRef groundV2;
  /// Tiles created minus tiles removed by the Destructor; the scene gives the starting value.
  int numground = 0;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// Spawns the next tile after the newest one, 40 % groundLog, 30 % ground, 30 % groundV2.
  void crear();

 private:
  platform::Ref<platform::Collider> col;
};

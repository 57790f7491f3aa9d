#pragma once

#include "platform/core/Prefab.h"

/// The track's enemies and the turrets' shot.
class EnemyTemplates {
 public:
  /// What a destroyed enemy can leave behind.
  struct Drops {
    platform::PrefabRef screw;
    platform::PrefabRef ammo;
    platform::PrefabRef health;
    platform::PrefabRef doubleBullet;
  };

  /// "CanonBulletE", tagged "Bullet": the turrets' and the boss's shot; it goes once off screen.
  [[nodiscard]] static platform::PrefabRef EnemyBullet();
  /// "Turret": strafes between the edge markers and fires down the track once woken.
  [[nodiscard]] static platform::PrefabRef Turret(const platform::PrefabRef& bullet, const Drops& drops);
  /// "Drill": charges down the track once woken, with its boost flame "BoostParticlePack".
  [[nodiscard]] static platform::PrefabRef Drill(const Drops& drops);
  /// "PlaneTogether": a formation of three planes flying down the track once woken.
  [[nodiscard]] static platform::PrefabRef Plane(const Drops& drops);
  /// "Log": the log "Tronco" that rolls down the track once seen.
  [[nodiscard]] static platform::PrefabRef Log();
};

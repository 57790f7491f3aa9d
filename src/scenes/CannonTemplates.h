#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

class Score1;

/// The player's cannon "CanonPro" and its shot.
class CannonTemplates {
 public:
  /// "CanonBullet", tagged "BulletGood": flies down the track, turns into `boom` on an enemy, goes once
  /// off screen.
  [[nodiscard]] static platform::PrefabRef Bullet(const platform::PrefabRef& boom);

  /// What the cannon is wired to in the scene.
  struct Wiring {
    platform::PrefabRef bullet;
    platform::PrefabRef muzzle;
    platform::PrefabRef screwSplash;
    platform::Ref<Score1> director;
    platform::Ref<platform::GameObject> mainCamera;
    platform::Ref<platform::GameObject> topCamera;
  };
  /// Builds "CanonPro" at its start on the track, facing down it, with the muzzle flash "Vfx_Muzzle" at
  /// the barrel's mouth (kept hidden: the cannon shows copies of it). The HUD references are set by the
  /// HUD builder.
  static platform::GameObject& BuildCannon(platform::Engine& engine, const Wiring& wiring);
};

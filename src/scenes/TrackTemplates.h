#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

/// The ground tiles the track is laid with, 63.9 long each. A tile's root carries the "Ground" slab at
/// its far end (so the tile's position is the chain's position) and its spawn zones, which fill the tile
/// with enemies, logs and pick-ups as it is laid.
class TrackTemplates {
 public:
  /// What the spawn zones place.
  struct Spawns {
    platform::PrefabRef turret;
    platform::PrefabRef drill;
    platform::PrefabRef plane;
    platform::PrefabRef log;
    platform::PrefabRef ammo;
    platform::PrefabRef health;
    platform::PrefabRef doubleBullet;
  };

  /// "Ground": open track, one spawn zone over most of it.
  [[nodiscard]] static platform::PrefabRef Ground(const Spawns& spawns);
  /// "GroundLog": the log tile; its zone "SpawnZoneLog" also rolls logs onto the track.
  [[nodiscard]] static platform::PrefabRef GroundLog(const Spawns& spawns);
  /// "GroundV2": the track between rows of trees, one spawn zone.
  [[nodiscard]] static platform::PrefabRef GroundV2(const Spawns& spawns);
  /// The tile the run starts on: like "Ground" but with nothing spawned on it, centred at `z`.
  static platform::GameObject& BuildStartTile(platform::Engine& engine, float z);
  /// Places a tile built from `tile` centred at `z`, turned as the creator turns the tiles it lays.
  static platform::GameObject& BuildTile(platform::Engine& engine, const platform::PrefabRef& tile, float z);
};

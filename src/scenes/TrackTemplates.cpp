#include "scenes/TrackTemplates.h"

#include <string>

#include "run/RandomGeneration.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"

using namespace platform;

namespace {

// The creator lays tiles turned a quarter about the vertical; tiles are modelled along the world axes
// under a child that undoes the turn.
const Vector3 kTileTurn{0.0f, 90.0f, 0.0f};
constexpr float kHalfTile = layout::kTileLength * 0.5f;

enum class Look { Open, Logs, Trees };

// The tile root: the "Ground" slab at the far end, and the child the rest of the tile hangs from.
GameObject& tileBody(GameObject& root, Look look) {
  const SpawnFrame frame(kTileTurn);
  root.tag = "Ground";
  Shapes::Trigger(root, frame, {layout::kTrackWidth + 2.0f, 2.0f, 0.5f}, {0.0f, 0.0f, kHalfTile - 0.25f});

  GameObject& content = root.CreateChild("Contenido");
  content.transform().setLocalRotation(frame.Rotation());
  const SpawnFrame flat;
  const Color track = look == Look::Logs ? palette::kTrackAlt : palette::kTrack;
  const Color grass = look == Look::Trees ? palette::kGrassAlt : palette::kGrass;
  GameObject& ground = content.CreateChild("Suelo");
  Shapes::Add(ground, flat, PrimitiveShape::Plane, grass, {layout::kFieldWidth, 1.0f, layout::kTileLength},
              {0.0f, -0.02f, 0.0f});
  Shapes::Add(ground, flat, PrimitiveShape::Plane, track, {layout::kTrackWidth, 1.0f, layout::kTileLength});
  // Dashes down the middle, one every 8 units, so the scrolling shows.
  GameObject& lines = content.CreateChild("Lineas");
  for (float z = -kHalfTile + 4.0f; z < kHalfTile; z += 8.0f) {
    Shapes::Add(lines, flat, PrimitiveShape::Box, palette::kTrackLine, {0.25f, 0.02f, 3.0f},
                {0.0f, 0.01f, z});
  }
  GameObject& rails = content.CreateChild("Vallas");
  for (float x : {-layout::kTrackHalfWidth - 0.3f, layout::kTrackHalfWidth + 0.3f}) {
    Shapes::Add(rails, flat, PrimitiveShape::Box, palette::kRail, {0.3f, 0.5f, layout::kTileLength},
                {x, 0.25f, 0.0f});
  }
  if (look == Look::Trees) {
    GameObject& trees = content.CreateChild("Arboles");
    for (float z = -kHalfTile + 5.0f; z < kHalfTile; z += 10.0f) {
      for (float x : {-9.0f, 9.0f}) {
        Shapes::Add(trees, flat, PrimitiveShape::Cylinder, palette::kLog, {0.5f, 1.6f, 0.5f}, {x, 0.8f, z});
        Shapes::Add(trees, flat, PrimitiveShape::Cone, palette::kGrass, {2.2f, 3.2f, 2.2f}, {x, 3.0f, z});
      }
    }
  }
  return content;
}

// A spawn zone of `length` along the track centred at `z` on the tile.
void zone(GameObject& content, const std::string& name, float z, float length,
          const TrackTemplates::Spawns& s, int logs) {
  GameObject& area = content.CreateChild(name);
  area.transform().setLocalPosition({layout::kTrackCenterX, layout::kGroundY, z});
  Shapes::Area(area, SpawnFrame{}, {layout::kTrackWidth - 1.0f, 1.0f, length});
  auto& spawner = area.AddComponent<RandomGeneration>();
  spawner.Enemy = s.turret;
  spawner.Drill = s.drill;
  spawner.Plane = s.plane;
  spawner.Log = s.log;
  spawner.ammoPickup = s.ammo;
  spawner.healthPickup = s.health;
  spawner.doubleBullet = s.doubleBullet;
  spawner.numLogs = logs;
}

}  // namespace

PrefabRef TrackTemplates::Ground(const Spawns& spawns) {
  return MakePrefab("Ground", [spawns](GameObject& root) {
    GameObject& content = tileBody(root, Look::Open);
    zone(content, "SpawnZone", 0.0f, 50.0f, spawns, 0);
  });
}

PrefabRef TrackTemplates::GroundLog(const Spawns& spawns) {
  return MakePrefab("GroundLog", [spawns](GameObject& root) {
    GameObject& content = tileBody(root, Look::Logs);
    zone(content, "SpawnZoneLog", 0.0f, 50.0f, spawns, 2);
  });
}

PrefabRef TrackTemplates::GroundV2(const Spawns& spawns) {
  return MakePrefab("GroundV2", [spawns](GameObject& root) {
    GameObject& content = tileBody(root, Look::Trees);
    zone(content, "SpawnZone", 0.0f, 50.0f, spawns, 0);
  });
}

GameObject& TrackTemplates::BuildStartTile(Engine& engine, float z) {
  static const PrefabRef start =
      MakePrefab("GroundStart", [](GameObject& root) { tileBody(root, Look::Open); });
  return BuildTile(engine, start, z);
}

GameObject& TrackTemplates::BuildTile(Engine& engine, const PrefabRef& tile, float z) {
  GameObject& root = engine.BuildPrefab(tile);
  root.transform().setPosition({layout::kTrackCenterX, layout::kGroundY, z});
  root.transform().setEulerAngles(kTileTurn);
  return root;
}

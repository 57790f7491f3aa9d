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
  // Every kind of tile has the same road and grass, so joins show no step; the kinds differ in props.
  // Each strip meets the next edge to edge (nothing lies under the road), and reaches a little into the
  // next tile so no crack opens at the join.
  const float length = layout::kTileLength + 0.1f;
  const float verge = (layout::kFieldWidth - layout::kTrackWidth) * 0.5f;
  GameObject& ground = content.CreateChild("Suelo");
  Shapes::Add(ground, flat, PrimitiveShape::Plane, palette::kTrack, {layout::kTrackWidth, 1.0f, length});
  for (float side : {-1.0f, 1.0f}) {
    Shapes::Add(ground, flat, PrimitiveShape::Plane, palette::kGrass, {verge, 1.0f, length},
                {side * (layout::kTrackHalfWidth + verge * 0.5f), 0.0f, 0.0f});
    // A continuous edge line just inside each side of the road.
    Shapes::Add(ground, flat, PrimitiveShape::Plane, palette::kTrackLine, {0.2f, 1.0f, length},
                {side * (layout::kTrackHalfWidth - 0.45f), 0.01f, 0.0f});
  }
  // Dashes down the middle, one every 8 units, so the scrolling shows.
  GameObject& lines = content.CreateChild("Lineas");
  for (float z = -kHalfTile + 4.0f; z < kHalfTile; z += 8.0f) {
    Shapes::Add(lines, flat, PrimitiveShape::Plane, palette::kTrackLine, {0.25f, 1.0f, 3.0f},
                {0.0f, 0.01f, z});
  }
  // The barriers stand right on the road's edge, on a darker kerb, with posts every 4 units.
  GameObject& rails = content.CreateChild("Vallas");
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (layout::kTrackHalfWidth + 0.15f);
    Shapes::Add(rails, flat, PrimitiveShape::Box, palette::kKerb, {0.3f, 0.12f, length}, {x, 0.06f, 0.0f});
    Shapes::Add(rails, flat, PrimitiveShape::Box, palette::kRail, {0.16f, 0.2f, length}, {x, 0.5f, 0.0f});
    for (float z = -kHalfTile + 2.0f; z < kHalfTile; z += 4.0f) {
      Shapes::Add(rails, flat, PrimitiveShape::Box, palette::kRailPost, {0.1f, 0.5f, 0.1f}, {x, 0.3f, z});
    }
  }
  // Props on the verges, placed by the tile's kind but always the same for a kind.
  GameObject& props = look == Look::Trees ? content.CreateChild("Arboles") : ground;
  for (float z = -kHalfTile + 5.0f; z < kHalfTile; z += 10.0f) {
    const int row = static_cast<int>((z + kHalfTile) / 10.0f);
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (row % 2 == 0 ? 9.0f : 11.5f);
      if (look == Look::Trees) {
        Shapes::Add(props, flat, PrimitiveShape::Cylinder, palette::kTrunk, {0.5f, 1.6f, 0.5f}, {x, 0.8f, z});
        Shapes::Add(props, flat, PrimitiveShape::Cone, palette::kLeaves, {2.4f, 2.4f, 2.4f}, {x, 2.4f, z});
        Shapes::Add(props, flat, PrimitiveShape::Cone, palette::kLeavesLight, {1.8f, 2.0f, 1.8f},
                    {x, 3.6f, z});
      } else if (look == Look::Logs) {
        // Cut logs stacked by the road, where the logs roll from.
        for (int i = 0; i < 3; ++i) {
          const float dz = (static_cast<float>(i) - 1.0f) * 0.75f;
          Shapes::Add(props, flat, PrimitiveShape::Cylinder, palette::kLog, {0.7f, 2.2f, 0.7f},
                      {x, 0.35f, z + dz}, {0.0f, 0.0f, 90.0f});
        }
        Shapes::Add(props, flat, PrimitiveShape::Cylinder, palette::kLog, {0.7f, 2.2f, 0.7f}, {x, 0.95f, z},
                    {0.0f, 0.0f, 90.0f});
      } else {
        // Bushes and rocks.
        Shapes::Add(props, flat, PrimitiveShape::Sphere, palette::kLeaves, {1.6f, 1.1f, 1.6f}, {x, 0.35f, z});
        Shapes::Add(props, flat, PrimitiveShape::Sphere, palette::kLeavesLight, {1.0f, 0.8f, 1.0f},
                    {x + 0.7f, 0.3f, z + 0.5f});
        Shapes::Add(props, flat, PrimitiveShape::Box, palette::kRock, {0.9f, 0.6f, 0.8f},
                    {-x * 1.4f, 0.2f, z + 3.0f}, {10.0f, 35.0f, 5.0f});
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

#pragma once

#include "platform/math/Math.h"

/// Where things stand in "Scene1" (see docs/scenes.md for the picture). +z is down the track, +y up.
/// Positions "on the limits body" are relative to "Limites", whose origin starts where the cannon starts
/// and scrolls forward with the track.
namespace layout {

// --- across the track: 11 wide, centred 4 left of the spawn anchor, so fixed waves (9 left to 1 right
// of the anchor) and the boss (4 left) land on it.
inline constexpr float kTrackCenterX = 0.0f;
inline constexpr float kTrackWidth = 11.0f;
inline constexpr float kTrackHalfWidth = kTrackWidth * 0.5f;
inline constexpr float kGroundY = 0.0f;
/// Every gameplay volume spans this height band, so a shot at cannon height meets a plane above it.
inline constexpr float kPlayBottom = -1.0f;
inline constexpr float kPlayTop = 6.0f;

// --- heights of the things on the track
inline constexpr float kCannonY = 0.5f;
inline constexpr float kDrillY = 1.0f;
inline constexpr float kPlaneY = 4.3f;

// --- ground tiles
inline constexpr float kTileLength = 63.9f;
/// Width of the grass either side, so the view never shows the void.
inline constexpr float kFieldWidth = 70.0f;

// --- on the limits body
inline const platform::Vector3 kSpawnAnchor{4.0f, 2.5f, 13.0f};
/// The cannon's centre stays in this box, between the walls.
inline constexpr float kCannonMinX = -4.8f;
inline constexpr float kCannonMaxX = 4.8f;
inline constexpr float kCannonMinZ = -2.0f;
inline constexpr float kCannonMaxZ = 9.0f;
inline constexpr float kCannonHalfWidth = 0.7f;
inline constexpr float kCannonHalfLength = 0.9f;
inline constexpr float kWallThickness = 1.0f;
/// Enemies wake when they enter this stretch ahead of the cannon, well inside the view.
inline constexpr float kWakeNearZ = 14.0f;
inline constexpr float kWakeFarZ = 28.0f;
/// Turrets and drills that pass the cannon end here, behind the back wall.
inline constexpr float kEnemyEndZ = -13.0f;
/// Everything that reaches this, behind the view, is removed; a ground tile frees its place in the chain.
inline constexpr float kDestructorZ = -22.0f;
/// The next tile is laid when a tile's far end leaves this stretch at its back. Longer than a tile, so
/// the next far end is always inside when one leaves, and shorter than two.
inline constexpr float kCreatorNearZ = 5.0f;
inline constexpr float kCreatorFarZ = 80.0f;
/// The edge markers reach this far back and ahead, to turn turrets on every tile already laid.
inline constexpr float kEdgeNearZ = -25.0f;
inline constexpr float kEdgeFarZ = 140.0f;
/// How far out the edge markers reach beyond the track, to catch a turret that strayed.
inline constexpr float kEdgeReach = 35.0f;
/// Width of the volumes that span the track (wake, end, destructor, creator).
inline constexpr float kAcrossWidth = 80.0f;
/// Tiles laid in the scene before the run: one under the start, one ahead.
inline constexpr int kStartTiles = 2;

// --- cameras, relative to "Limite(Aqui esta la camara)" (which sits on the limits body's origin)
inline const platform::Vector3 kMainCameraPosition{0.0f, 20.0f, -16.0f};
inline constexpr float kMainCameraPitch = 45.0f;
inline constexpr float kMainCameraFar = 110.0f;
inline const platform::Vector3 kTopCameraPosition{0.0f, 30.0f, 7.0f};
inline constexpr float kTopCameraSize = 22.0f;

}  // namespace layout

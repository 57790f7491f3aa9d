/*
 * Builds the "Limites" body and hangs the cameras, walls, trigger volumes and spawn anchor on it
 * as children, so they keep their places relative to one another when it moves. The ground tiles
 * are made through the engine instead, outside that body. The returned references let the scene
 * wire the director and the cannon to what was built here.
 */
#include "scenes/GameTrack.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "run/Creador.h"
#include "run/Destructor.h"
#include "run/MovimientoLimites.h"
#include "scenes/CameraShake.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Shapes.h"
#include "scenes/TrackTemplates.h"
#include "screen/CameraDestroy.h"

using namespace platform;
using namespace layout;

namespace {

// Every wall and trigger shares this height and centre, so whatever is in the play band can meet
// them at any height.
constexpr float kBandHeight = kPlayTop - kPlayBottom;
constexpr float kBandCenter = (kPlayTop + kPlayBottom) * 0.5f;

// A box on the limits body spanning the play band, from nearZ to farZ along the track.
GameObject& volume(GameObject& limits, const std::string& name, float centerX, float width, float nearZ,
                   float farZ, bool solid) {
  GameObject& o = limits.CreateChild(name);
  // The box is placed by its middle but described by its ends: nearZ 2 and farZ 6 give a centre at
  // 4 and a length of 4. farZ has to be the larger, or the length turns negative.
  o.transform().setLocalPosition({centerX, kBandCenter, (nearZ + farZ) * 0.5f});
  const Vector3 size{width, kBandHeight, farZ - nearZ};
  if (solid) {
    Shapes::Solid(o, SpawnFrame{}, size);
  } else {
    Shapes::Trigger(o, SpawnFrame{}, size);
  }
  return o;
}

GameObject& camera(GameObject& holder, const std::string& name, const Vector3& at, const Vector3& euler,
                   bool orthographic) {
  GameObject& o = holder.CreateChild(name);
  o.tag = "MainCamera";
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles(euler);
  auto& cam = o.AddComponent<Camera>();
  cam.orthographic = orthographic;
  cam.orthographicSize = kTopCameraSize;
  cam.farClipPlane = kMainCameraFar;
  cam.backgroundColor = palette::kSky;
  o.AddComponent<AudioListener>();
  // The shake is built from this camera's own local position, so the two cameras can't share one
  // controller.
  o.AddComponent<Animator>().controller = CameraShake::Build(at);
  return o;
}

}  // namespace

GameTrack::Built GameTrack::Build(Engine& engine, const GameTemplates& t) {
  Built built;
  GameObject& limits = engine.CreateObject("Limites");
  built.limits = limits;
  auto& body = limits.AddComponent<Rigidbody>();
  body.isKinematic = true;
  limits.AddComponent<MovimientoLimites>().rbl = body;

  GameObject& holder = limits.CreateChild("Limite(Aqui esta la camara)");
  GameObject& main = camera(holder, "MainCamera", kMainCameraPosition, {kMainCameraPitch, 0.0f, 0.0f}, false);
  main.AddComponent<CameraDestroy>();
  GameObject& top = camera(holder, "MainCameraOrt", kTopCameraPosition, {90.0f, 0.0f, 0.0f}, true);
  // Starts inactive, so the main camera and its listener are the only ones on at first.
  top.SetActive(false);
  built.mainCamera = main;
  built.topCamera = top;

  GameObject& anchor = limits.CreateChild("LimiteSpawn");
  anchor.transform().setLocalPosition(kSpawnAnchor);
  built.spawnAnchor = anchor.transform();

  // Walls round the cannon's box; the back one carries it along as the track scrolls.
  const float wallNear = kCannonMinZ - kCannonHalfLength - kWallThickness;
  // Both ends include a wall's thickness, which leaves the inner faces of the front and back walls
  // exactly where the cannon's ends are at its furthest.
  const float wallFar = kCannonMaxZ + kCannonHalfLength + kWallThickness;
  // Centre of a side wall. With a furthest x of 3, a half width of 1 and a thickness of 1 it is
  // 4.5, so the inner face is at 4, where the cannon's side stops.
  const float sideX = kCannonMaxX + kCannonHalfWidth + kWallThickness * 0.5f;
  volume(limits, "ParedIzquierda", -sideX, kWallThickness, wallNear, wallFar, true);
  volume(limits, "ParedDerecha", sideX, kWallThickness, wallNear, wallFar, true);
  // Distance between the side walls' outer faces, so the corners are closed: with sideX 4.5 and
  // thickness 1 it is 10.
  const float across = 2.0f * sideX + kWallThickness;
  volume(limits, "ParedTrasera", kTrackCenterX, across, wallNear, wallNear + kWallThickness, true);
  volume(limits, "ParedDelantera", kTrackCenterX, across, wallFar - kWallThickness, wallFar, true);

  volume(limits, "LimiteDespertador", kTrackCenterX, kAcrossWidth, kWakeNearZ, kWakeFarZ, false);
  volume(limits, "DestructorEn", kTrackCenterX, kAcrossWidth, kEnemyEndZ - 1.0f, kEnemyEndZ + 1.0f, false);
  // Turrets moving along +x turn back at "Limite (2)", those moving along -x at "Limite (3)".
  const float edgeX = kTrackCenterX + kTrackHalfWidth + kEdgeReach * 0.5f;
  // Shifting the centre by half the reach puts the inner face on the track's edge: half width 5
  // and reach 4 give a centre at 7, covering 5 to 9 when the track is centred on 0.
  volume(limits, "Limite (2)", edgeX, kEdgeReach, kEdgeNearZ, kEdgeFarZ, false);
  volume(limits, "Limite (3)", -edgeX, kEdgeReach, kEdgeNearZ, kEdgeFarZ, false);

  GameObject& creator =
      volume(limits, "Creador", kTrackCenterX, kAcrossWidth, kCreatorNearZ, kCreatorFarZ, false);
  auto& creador = creator.AddComponent<Creador>();
  creador.ground = t.ground;
  creador.groundLog = t.groundLog;
  creador.groundV2 = t.groundV2;
  creador.numground = kStartTiles;
  GameObject& end = volume(limits, "Destructor", kTrackCenterX, kAcrossWidth, kDestructorZ - 1.0f,
                           kDestructorZ + 1.0f, false);
  // Needs the Creador component, so this volume comes after it.
  end.AddComponent<Destructor>().creador = creador;

  // The two opening tiles are set one tile length apart, so the second carries on where the first
  // ends.
  TrackTemplates::BuildStartTile(engine, 0.0f);
  TrackTemplates::BuildTile(engine, t.ground, kTileLength);
  return built;
}

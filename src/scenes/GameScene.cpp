/*
 * Puts the run scene together in dependency order, starting from one set of templates that the
 * director, track, cannon and screen draw on. The track's build returns the spawn anchor for the
 * director and the two cameras for the cannon. The cannon comes before the screen, which needs its
 * CanonMovement.
 */
#include "scenes/GameScene.h"

#include "ads/GoogleAdmobImplement.h"
#include "data/BaseDatosHandler.h"
#include "platform/core/Engine.h"
#include "run/Score1.h"
#include "scenes/CannonTemplates.h"
#include "scenes/GameHud.h"
#include "scenes/GameTemplates.h"
#include "scenes/GameTrack.h"
#include "scenes/ObjectNames.h"

using namespace platform;

void GameScene::Build(Engine& engine) {
  const GameTemplates t = GameTemplates::Make();

  GameObject& data = engine.CreateObject(object_names::kStatsTable);
  data.AddComponent<BaseDatosHandler>();
  auto& director = data.AddComponent<Score1>();
  director.BossParent = t.boss;
  director.turret = t.turret;
  director.drill = t.drill;
  director.plane = t.plane;
  director.ScrewSplashEffect = t.screwSplash;

  const GameTrack::Built track = GameTrack::Build(engine, t);
  director.LimiteSpawn = track.spawnAnchor;

  CannonTemplates::Wiring wiring;
  wiring.bullet = t.canonBullet;
  wiring.muzzle = t.muzzle;
  wiring.screwSplash = t.screwSplash;
  wiring.director = director;
  wiring.mainCamera = track.mainCamera;
  wiring.topCamera = track.topCamera;
  GameObject& cannon = CannonTemplates::BuildCannon(engine, wiring);

  // Dereferenced here, so BuildCannon has to leave a CanonMovement on the cannon it returns.
  GameHud::Build(engine, t, *cannon.GetComponent<CanonMovement>());

  engine.CreateObject("AdController").AddComponent<GoogleAdmobImplement>().addName = "intersticial";
}

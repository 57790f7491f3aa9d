/*
 * Loads the run scene headless and checks that its objects are wired together, that both cameras
 * frame the right stretch of track, that the ground stays joined for two simulated minutes, that a
 * hit shakes the camera and lets it settle, and that coin icons line up with their world
 * positions. A test calls load() first, then finds objects by name and moves time on through the
 * driver. Distances along the track are taken from "Limites", so its position is read after
 * loading. References from one load die at the next, because load() destroys the old driver first.
 */
#include <algorithm>
#include <string>

#include "SceneFixture.h"
#include "ads/GoogleAdmobImplement.h"
#include "cannon/CanonMovement.h"
#include "cannon/JoyButton.h"
#include "cannon/JoystickAppear.h"
#include "data/BaseDatosHandler.h"
#include "menus/FpsViewer.h"
#include "menus/MenuButton.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/Creador.h"
#include "run/Destructor.h"
#include "run/MovimientoLimites.h"
#include "run/Score1.h"
#include "scenes/CameraShake.h"
#include "scenes/Layout.h"

namespace scenes_test {

namespace {

// The z test comes first because a point behind the camera can still project into the 0 to 1
// square; without it such a point could pass as visible. Points exactly on the edge count as in
// view.
bool inView(const Camera& cam, const Vector3& p) {
  const Vector3 v = cam.WorldToViewportPoint(p);
  return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

}  // namespace

// Relies on object() and component() throwing when something is absent, so a renamed object ends
// the test with its name in the message. The EXPECT lines let the remaining checks run on.
TEST_F(SceneFixture, GameSceneHoldsEveryObjectTheRunLooksUp) {
  load("Scene1");
  GameObject& data = object("DataBaseHandler");
  EXPECT_TRUE(data.GetComponent<BaseDatosHandler>()->bd);
  Score1& director = component<Score1>(data);
  EXPECT_TRUE(director.BossParent && director.turret && director.drill && director.plane);
  EXPECT_TRUE(director.ScrewSplashEffect && director.LimiteSpawn);
  EXPECT_EQ(director.LimiteSpawn->gameObject().name, "LimiteSpawn");
  EXPECT_EQ(component<Text>(object("NumBalas")).text, "60");
  EXPECT_EQ(component<Score1>(object("Puntuacion")).mytext->gameObject().name, "Puntuacion");
  EXPECT_EQ(component<Score1>(object("CoinPunt")).coinText->gameObject().name, "CoinPunt");

  CanonMovement& cannon = component<CanonMovement>(object("CanonPro"));
  EXPECT_GT(cannon.moveSpeed, 0.0f);
  EXPECT_TRUE(cannon.rb && cannon.bala && cannon.TimeShootButton && cannon.score && cannon.healthBar);
  EXPECT_TRUE(cannon.muzzleFlash && cannon.screwSplash && cannon.MainCamera && cannon.MainCameraOrt);
  EXPECT_TRUE(cannon.bulletImage && cannon.bulletImageBackground && cannon.joystick && cannon.button);
  EXPECT_EQ(cannon.muzzleFlash->name, "Vfx_Muzzle");
  // Compares addresses, since "Puntuacion" and "CoinPunt" carry a Score1 too: a cannon wired to
  // one of those would pass a null check yet report to the wrong component.
  EXPECT_EQ(&cannon.score.get()->gameObject(), &data);
  // Its one collider is solid, so the walls hold it and it meets every trigger.
  const auto colliders = object("CanonPro").GetComponents<Collider>();
  // An ASSERT, because the next line reads front(), which is undefined on an empty vector.
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_FALSE(colliders.front()->isTrigger);
  EXPECT_FALSE(component<Rigidbody>(object("CanonPro")).isKinematic);
  // Its firing direction, −right, points down the track.
  EXPECT_NEAR(glm::length(-object("CanonPro").transform().right() - Vector3(0, 0, 1)), 0.0f, 1e-5f);

  EXPECT_TRUE(object("FireButton").GetComponent<JoyButton>());
  EXPECT_TRUE(object("Joystick").GetComponent<Joystick>());
  EXPECT_TRUE(object("JoystickArea").GetComponent<JoystickAppear>());
  for (const char* b : {"Pausa", "Camara"}) EXPECT_TRUE(object(b).GetComponent<MenuButton>()) << b;
  // The menus were hidden by "Pausa" as it started, with their buttons in them.
  for (const char* m : {"Menu", "MenuGameOver"}) EXPECT_FALSE(engine().Find(m)) << m;
  // object() finds active objects only, so the hidden menus are reached as children of their
  // canvas, which stays active. child() sees inactive objects as well.
  GameObject& menus = object("MenuCanvas");
  EXPECT_GE(component<Canvas>(menus).sortingOrder, Canvas::kOverGuiOrder) << "the menus cover the overlay";
  GameObject& pause = child(menus, "Menu");
  for (const char* b : {"Continuar", "Salir"}) EXPECT_TRUE(child(pause, b).GetComponent<MenuButton>());
  // "Comenzar" restarts only from the question that "Reiniciar" opens.
  EXPECT_TRUE(child(child(pause, "ConfirmarReiniciar"), "Comenzar").GetComponent<MenuButton>());
  EXPECT_FALSE(child(pause, "Reiniciar").GetComponent<MenuButton>());
  GameObject& over = child(menus, "MenuGameOver");
  for (const char* b : {"Jugar", "Salir"}) EXPECT_TRUE(child(over, b).GetComponent<MenuButton>());
  EXPECT_TRUE(child(over, "PuntuacionFinal").GetComponent<Score1>());
  EXPECT_FALSE(engine().FindObjectOfType<FpsViewer>()) << "the frame-rate overlay is the front end's choice";
  EXPECT_EQ(component<GoogleAdmobImplement>(object("AdController")).addName, "intersticial");

  GameObject& limits = object("Limites");
  EXPECT_TRUE(component<Rigidbody>(limits).isKinematic);
  EXPECT_TRUE(limits.GetComponent<MovimientoLimites>()->rbl);
  GameObject& holder = child(limits, "Limite(Aqui esta la camara)");
  for (const char* cam : {"MainCamera", "MainCameraOrt"}) {
    Animator& a = component<Animator>(child(holder, cam));
    // Stops here on a missing controller, which the two lookups below dereference.
    ASSERT_TRUE(a.controller);
    EXPECT_GE(a.controller->findParameter("Golpe"), 0) << cam;
    EXPECT_GE(a.controller->findState("CameraShakeAnim"), 0) << cam;
  }
  EXPECT_TRUE(child(holder, "MainCamera").activeSelf());
  EXPECT_FALSE(child(holder, "MainCameraOrt").activeSelf()) << "one camera at a time";
  EXPECT_TRUE(child(holder, "MainCameraOrt").GetComponent<Camera>()->orthographic);
  for (const char* v : {"LimiteDespertador", "DestructorEn", "Limite (2)", "Limite (3)", "LimiteSpawn",
                        "Creador", "Destructor"}) {
    // child() throws for a missing name; catching that per name lets the loop report each absent
    // child instead of ending at the first.
    EXPECT_NO_THROW(child(limits, v)) << v;
  }
  EXPECT_EQ(child(limits, "Creador").GetComponent<Creador>()->numground, layout::kStartTiles);
  EXPECT_TRUE(child(limits, "Destructor").GetComponent<Destructor>()->creador);
  // Comparing with an empty list, rather than testing for emptiness, prints the offending log
  // lines when it fails.
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(SceneFixture, TheViewHoldsThePlayAreaWakeZoneAndWavesButNotTheEnds) {
  // Two aspect ratios, with 16:9 at two resolutions: 1920/1080 and 1280/720 are both about 1.78,
  // while 2340/1080 is about 2.17. The tall screen has the narrowest view for its height, so it is
  // the one that tests the sides of the track hardest.
  for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{720, 1280}}) {
    load("Scene1", w, h);
    const Camera& cam = *Camera::main();
    const float z = object("Limites").transform().position().z;
    // The layout's z values are offsets from "Limites", so they are added to its current z; x and
    // y are used as they stand.
    const auto at = [z](float x, float y, float dz) { return Vector3(x, y, z + dz); };
    using namespace layout;
    // Every corner the cannon can reach, at its base and its top.
    for (float x : {kCannonMinX - kCannonHalfWidth, kCannonMaxX + kCannonHalfWidth}) {
      for (float dz : {kCannonMinZ - kCannonHalfLength, kCannonMaxZ + kCannonHalfLength}) {
        for (float y : {0.0f, 1.2f})
          EXPECT_TRUE(inView(cam, at(x, y, dz))) << w << "x" << h << " " << x << " " << dz;
      }
    }
    // The whole width of the wake zone, and every cell of a fixed wave at its kind's height.
    for (float x : {-kTrackHalfWidth, kTrackHalfWidth}) {
      EXPECT_TRUE(inView(cam, at(x, 0.0f, kWakeFarZ))) << w << "x" << h;
    }
    // Eleven columns by three rows, each at three heights, gives 99 points. Steps of 1.0 are exact
    // in float, so the <= bounds do include the last column and row.
    for (float dx = -9.0f; dx <= 1.0f; dx += 1.0f) {
      for (float dz = 9.0f; dz <= 11.0f; dz += 1.0f) {
        const Vector3 a = at(kSpawnAnchor.x + dx, kSpawnAnchor.y, kSpawnAnchor.z + dz);
        for (float dy : {-2.5f, -1.5f, 1.8f})
          EXPECT_TRUE(inView(cam, a + Vector3(0, dy, 0))) << dx << " " << dz;
      }
    }
    // The boss, 4 left of the anchor, and its outer muzzles.
    for (float dx : {-6.3f, -4.0f, -1.6f})
      EXPECT_TRUE(inView(cam, at(kSpawnAnchor.x + dx, 2.5f, kSpawnAnchor.z)));
    // Enemies end, and tiles go, out of sight.
    for (float dz : {kEnemyEndZ + 1.0f, kDestructorZ + 1.0f}) {
      // One unit further up the track than the end itself, so the end has to be out of sight with
      // a margin. Both ground level and plane height are tried, since a tall object could still
      // show when its base does not.
      EXPECT_FALSE(inView(cam, at(0.0f, 0.0f, dz))) << w << "x" << h << " " << dz;
      EXPECT_FALSE(inView(cam, at(0.0f, kPlaneY, dz))) << w << "x" << h << " " << dz;
    }
    // The top-down camera, once swapped in, holds the play area and the wake zone too.
    GameObject& holder = child(object("Limites"), "Limite(Aqui esta la camara)");
    // From here on `cam` is the switched-off camera, so the checks below use `top`. The swap keeps
    // a single camera active.
    child(holder, "MainCamera").SetActive(false);
    child(holder, "MainCameraOrt").SetActive(true);
    const Camera& top = *child(holder, "MainCameraOrt").GetComponent<Camera>();
    for (float x : {kCannonMinX - kCannonHalfWidth, kCannonMaxX + kCannonHalfWidth, -kTrackHalfWidth,
                    kTrackHalfWidth}) {
      for (float dz : {kCannonMinZ - kCannonHalfLength, kCannonMaxZ + kCannonHalfLength, kWakeFarZ}) {
        EXPECT_TRUE(inView(top, at(x, 0.0f, dz))) << w << "x" << h << " " << x << " " << dz;
      }
    }
    // Checked inside the loop, because the next load() discards this driver together with its log.
    EXPECT_EQ(errors(), std::vector<std::string>{});
  }
}

TEST_F(SceneFixture, GroundTilesChainAheadOfTheViewAndNeverPileUp) {
  load("Scene1");
  // No one plays: the chain is the track's own. Sampled every second over two minutes.
  for (int second = 0; second < 120; ++second) {
    driver->stepSeconds(1.0f);
    // Read again each second, so coverage is measured from where "Limites" stands now.
    const float z = object("Limites").transform().position().z;
    std::vector<std::pair<float, float>> spans;
    for (GameObject* o : engine().objects()) {
      // A destroyed tile can still be listed while its removal is pending; counting it would
      // inflate the total and could hide a gap.
      if (o->tag != "Ground" || o->removalPending()) continue;
      const float c = o->transform().position().z;
      spans.emplace_back(c - layout::kTileLength * 0.5f, c + layout::kTileLength * 0.5f);
    }
    // At most four tiles may exist at once; more would mean that tiles are made faster than they
    // are removed.
    ASSERT_LE(spans.size(), 3u + 1u) << "at " << second << " s";
    // Pairs sort by their first value, the near edge, which the sweep below needs in order to meet
    // the tiles from back to front.
    std::sort(spans.begin(), spans.end());
    // From just behind the view to beyond its far edge, with no gap.
    float covered = z - 12.0f;
    // Walks the sorted tiles, pushing `covered` forward while they join up. With z = 0 and spans
    // (-20, 10), (10, 40), (40.02, 70), it goes from -12 to 10, 40 and 70, which passes the 60
    // needed. Had the second begun at 10.2, the walk would stop at 10 and the check would fail.
    for (const auto& [from, to] : spans) {
      if (from > covered + 0.05f) break;
      // The max keeps a tile that ends inside an earlier one from pulling the covered edge back.
      covered = std::max(covered, to);
    }
    ASSERT_GE(covered, z + 60.0f) << "a gap in the ground at " << second << " s";
  }
}

TEST_F(SceneFixture, AHitShakesTheMainCameraOnceAndItComesBackToRest) {
  load("Scene1");
  GameObject& cam = object("MainCamera");
  Animator& shake = component<Animator>(cam);
  // Local position, so movement of the camera's parents is not mistaken for shaking.
  const Vector3 rest = cam.transform().localPosition();
  shake.SetBool("Golpe", true);
  bool moved = false;
  // Thirty steps of 1/60 s make half a second, within which the shake must start, play and end.
  // `moved` latches, since by the last frame the camera should be back at rest and its position
  // would show nothing.
  for (int i = 0; i < 30; ++i) {
    driver->step();
    moved = moved || glm::length(cam.transform().localPosition() - rest) > 0.05f;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(shake.GetBool("Golpe")) << "the cannon clears it once the shake has begun";
  EXPECT_TRUE(shake.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(glm::length(cam.transform().localPosition() - rest), 0.0f, 1e-4f);
}

}  // namespace scenes_test

namespace scenes_test {

TEST_F(SceneFixture, CoinSplashesBurstOverTheCoinIconsOnTheScreen) {
  for (const auto& [scene, icon] : {std::pair{"Scene1", "CoinImage"}, std::pair{"Taller", "ScrewImage"}}) {
    load(scene);
    driver->step(3);
    GameObject& o = object(icon);
    // Finds the icon's centre by two routes, the canvas rectangle and the world position projected
    // through the main camera. They must agree within half a pixel, or an effect placed at the
    // icon's world position would appear beside it.
    const Vector2 shown = component<RectTransform>(o).screenRect().center();
    const Vector3 at = Camera::main()->WorldToScreenPoint(o.transform().position());
    EXPECT_NEAR(at.x, shown.x, 0.5f) << scene;
    EXPECT_NEAR(at.y, shown.y, 0.5f) << scene;
    // A point nearer than the near plane projects to the right pixel but is clipped, so the x and
    // y checks alone are not enough.
    EXPECT_GT(at.z, Camera::main()->nearClipPlane) << scene << ": in front of the camera";
  }
}

}  // namespace scenes_test

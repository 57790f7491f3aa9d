/*
 * Sets up a working cannon scene in a headless engine for tests to drive. SetUp writes the stats
 * table to a temporary folder, makeDriver starts an engine whose settings point there, and load
 * builds the scene and fills the Ref members that tests then act on and check. The order matters:
 * a subclass runs the base SetUp first, may call makeDriver to pick the frame time and then set
 * prefs, and calls load last.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NotificationRecorder.h"
#include "cannon/CanonMovement.h"
#include "cannon/JoyButton.h"
#include "data/BaseDatosHandler.h"
#include "data/PrefKeys.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/messaging/MessageCenter.h"
#include "platform/messaging/Notification.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/Score1.h"

namespace cannontest {

using namespace platform;

// A stats table whose entries differ at every index, so a read at the wrong index shows.
inline const char* kDatos = R"({"dataBase": [
  {"nombre": "canon",
   "acHealth": [1.0, 0.5, 0.25, 2.0, 1, 1, 1, 1, 1, 0.75],
   "acDamage": [20, 21, 22, 23, 24, 25, 26, 27, 28, 29],
   "acTime":   [0.5, 0.25, 1.5, 0.75, 1, 1, 1, 1, 1, 0.125],
   "acAmmo":   [30, 31, 32, 33, 34, 35, 36, 37, 38, 39]},
  {"nombre": "turret",
   "atDamage":    [10, 11, 12, 14, 15, 16, 17, 18, 19, 20],
   "aehitDamage": [20, 22, 24, 26, 28, 30, 32, 34, 36, 38],
   "atHealth":    [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]},
  {"nombre": "log", "aehitDamage": [30, 31, 32, 34, 35, 36, 37, 38, 39, 40]}
]})";

using Recorder = NotificationRecorder;

// Golpe is a bool, not a trigger, so it stays set until something clears it; left true, it would
// start the shake again once Idle returned. The way back has no condition and waits for exit time
// 1.0, one full play of the shake.
inline std::shared_ptr<const AnimatorController> cameraController() {
  AnimatorControllerBuilder b("Camera");
  b.Bool("Golpe");
  b.State("Idle").Loop();
  b.State("CameraShakeAnim", 0.5f);
  b.Transition("Idle", "CameraShakeAnim").If("Golpe").Duration(0.1f);
  b.Transition("CameraShakeAnim", "Idle").ExitTime(1.0f);
  return b.Build();
}

// The game scene cut down to what the cannon touches: the stats table and run director, both
// cameras, the ammunition label, a pixel canvas (1000 × 2000) with the joystick at (100..300,
// 100..300) and the fire button at (700..900, 100..300), the indicator images, and "CanonPro" at
// (0, 0, 5) turned so that its firing direction is +z.
struct CannonFixture : ::testing::Test {
  std::filesystem::path root;
  // Borrowed from owned. makeDriver sets both, so driver() can be used only after makeDriver or
  // load.
  HeadlessDriver* driverPtr = nullptr;
  std::unique_ptr<HeadlessDriver> owned;
  Ref<CanonMovement> cannon;
  Ref<Score1> director;
  Ref<Animator> camMain, camOrt;
  Ref<Text> ammoLabel;
  Ref<JoyButton> fireButton;
  Ref<Image> reload, healthBar, levelImage, levelBackground;
  Ref<GameObject> flash;
  Ref<Recorder> recorder;
  // Copied into the cannon while the scene is built, so a test that changes it must do so before
  // load.
  float moveSpeed = 5.0f;
  // The cannon waits inactive, and so sets itself up only once a test activates it.
  bool cannonStartsInactive = false;

  void SetUp() override {
    // The process id separates test programs running at the same time, the test name the tests
    // within one.
    root = std::filesystem::temp_directory_path() /
           ("cannon-fixture-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of this statement, so the file is complete before an
    // engine is made.
    std::ofstream(root / "datos.json") << kDatos;
  }
  void TearDown() override {
    // The engine goes first because its settings point at the folder deleted next.
    owned.reset();
    std::filesystem::remove_all(root);
  }

  HeadlessDriver& driver() { return *driverPtr; }

  // Makes the engine (so prefs can be set before the scene loads).
  HeadlessDriver& makeDriver(float frameTime) {
    // Ends any earlier engine before the new one is constructed, so the fixture never has two at
    // once.
    owned.reset();
    EngineSettings s{root.string(), root.string(), 1000, 2000};
    owned = std::make_unique<HeadlessDriver>(s, frameTime);
    driverPtr = owned.get();
    return *owned;
  }

  static GameObject& box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& b = parent.CreateChild(name);
    // With the anchors and pivot at zero, (x, y) is the lower left corner in canvas pixels: 700,
    // 100, 200, 200 covers 700..900 by 100..300, with its middle at (800, 200).
    b.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    b.AddComponent<Image>();
    return b;
  }

  void load() {
    // An engine made earlier is kept, along with the time it has already run.
    if (!owned) makeDriver(0.02f);
    auto flashTemplate = MakePrefab("Vfx_Muzzle", nullptr);
    driver().registerScene("S", [this, flashTemplate](Engine& e) {
      GameObject& db = e.CreateObject("DataBaseHandler");
      db.AddComponent<BaseDatosHandler>();
      director = db.AddComponent<Score1>();
      // Waves land far down the track, out of the cannon's way.
      GameObject& anchor = e.CreateObject("LimiteSpawn");
      anchor.transform().setPosition({0.0f, 2.5f, 1000.0f});
      director->LimiteSpawn = anchor.transform();
      director->turret = director->drill = director->plane = MakePrefab("Wave", nullptr);

      GameObject& cam = e.CreateObject("MainCamera");
      camMain = cam.AddComponent<Animator>();
      camMain->controller = cameraController();
      GameObject& ort = e.CreateObject("MainCameraOrt");
      camOrt = ort.AddComponent<Animator>();
      camOrt->controller = cameraController();

      GameObject& canvas = e.CreateObject("Canvas");
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>();
      box(canvas, "Joystick", 100, 100, 200, 200).AddComponent<Joystick>();
      fireButton = box(canvas, "Fire", 700, 100, 200, 200).AddComponent<JoyButton>();
      GameObject& label = canvas.CreateChild("NumBalas");
      label.AddComponent<RectTransform>();
      ammoLabel = label.AddComponent<Text>();
      ammoLabel->text = "scene";
      auto image = [&](const char* n) {
        Ref<Image> i = box(canvas, n, 0, 1800, 10, 10).GetComponent<Image>();
        // The four indicators share one small spot and must not take pointer presses.
        i->raycastTarget = false;
        return i;
      };
      reload = image("TimeShoot");
      healthBar = image("Health");
      levelImage = image("BulletLevel");
      levelBackground = image("BulletLevelBack");

      GameObject& obs = e.CreateObject("Observer");
      recorder = obs.AddComponent<Recorder>();
      // Both messages go into one list, so a single entry after a coin also shows that no defeat
      // was posted.
      recorder->watch = {"DestruidoCanon", "Coin"};

      GameObject& c = e.CreateObject("CanonPro");
      c.transform().setPosition({0.0f, 0.0f, 5.0f});
      // The cannon fires along its negative right axis; a turn of 90° about y takes right to -z,
      // so shots go towards +z.
      c.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
      Rigidbody& body = c.AddComponent<Rigidbody>();
      c.AddComponent<BoxCollider>().size = {1.0f, 4.0f, 1.0f};
      GameObject& f = e.BuildPrefab(flashTemplate, &c.transform());
      f.transform().setLocalPosition({0.0f, 0.4f, 0.9f});
      // The tilt gives the flash a rotation of its own, so tests can tell whether a fired flash
      // copies it.
      f.transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
      flash = f;
      CanonMovement& m = c.AddComponent<CanonMovement>();
      m.moveSpeed = moveSpeed;
      m.rb = body;
      // Nothing on this bullet removes it, so shots stay countable until the cannon, their parent,
      // is destroyed.
      m.bala = MakePrefab("CanonBullet", [](GameObject& bullet) {
        bullet.tag = "BulletGood";
        bullet.AddComponent<Rigidbody>();
        auto& col = bullet.AddComponent<BoxCollider>();
        col.isTrigger = true;
        col.size = {0.1f, 0.1f, 0.1f};
      });
      m.TimeShootButton = reload;
      m.score = director;
      m.healthBar = healthBar;
      m.muzzleFlash = flash;
      m.screwSplash = MakePrefab("ScrewSplash", nullptr);
      m.MainCamera = cam;
      m.MainCameraOrt = ort;
      m.bulletImage = levelImage;
      m.bulletImageBackground = levelBackground;
      cannon = m;
      if (cannonStartsInactive) c.SetActive(false);
    });
    driver().loadScene("S");
  }

  // Live (not yet removed) objects of this name, in creation order.
  std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : driver().engine().objects()) {
      if (o->name == name && !o->removalPending()) out.push_back(o);
    }
    return out;
  }

  int countLines(const std::string& line) {
    int n = 0;
    for (const auto& l : driver().log().lines()) n += l == line;
    return n;
  }

  // An object whose trigger volume overlaps the cannon, so it touches it at the next physics step.
  GameObject& touch(const std::string& name, const std::string& tag) {
    GameObject& o = driver().engine().CreateObject(name);
    o.tag = tag;
    // The cannon's box reaches 0.5 sideways and the new one 0.25, so centres 0.2 apart overlap at
    // once. The offset is in world space and needs a live cannon.
    o.transform().setPosition(cannon->transform().position() + Vector3(0.2f, 0.0f, 0.0f));
    auto& col = o.AddComponent<BoxCollider>();
    col.isTrigger = true;
    col.size = {0.5f, 0.5f, 0.5f};
    return o;
  }
};

}  // namespace cannontest

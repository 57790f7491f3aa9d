/*
 * Tests the two jobs of CameraDestroy: fitting a scene's layout to the camera's aspect ratio, and
 * removing its own object after a hit or once it leaves the view. The layout tests each load a
 * small scene in a driver of their own and read the outcome without stepping further. The clean-up
 * tests share a fixture and do step the driver, since contacts, visibility and removal need frames
 * to play out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/math/NumberFormat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasScaler.h"
#include "screen/CameraDestroy.h"

using namespace platform;
using namespace menus_test;

namespace {

// The next float after 0.51f, so the threshold is tested with no gap: 0.51 itself must still take
// the tall layout and this value the wide one.
const float kAbove051 = std::nextafter(0.51f, 1.0f);

// A screen and camera viewport whose aspect ratio is exactly `aspect`: a 1 × 1 (or 2 × 1) pixel screen
// with the viewport's width set to the ratio.
struct ExactAspect {
  EngineSettings settings;
  float viewportWidth;
};
// Whole pixels could not express a value such as kAbove051 here, so the fraction goes into the
// viewport width. Above 1 the screen doubles, which keeps that width within 1 for ratios up to 2:
// 1.5 becomes a 2 × 1 screen with width 0.75, and halving such a float loses no precision.
ExactAspect exactAspect(float aspect) {
  ExactAspect a{EngineSettings{}, aspect};
  a.settings.screenWidth = aspect > 1.0f ? 2 : 1;
  a.settings.screenHeight = 1;
  if (aspect > 1.0f) a.viewportWidth = aspect / 2.0f;
  return a;
}

// Works on Engine::current(), so it is called from a scene builder. The tag is the same whatever
// the name, so a case that passes another name varies the object name alone.
Camera& layoutCamera(const std::string& name, float viewportWidth) {
  GameObject& o = Engine::current().CreateObject(name);
  o.tag = "MainCamera";
  Camera& camera = o.AddComponent<Camera>();
  camera.rect.width = viewportWidth;
  o.AddComponent<CameraDestroy>();
  return camera;
}

// The two backgrounds (both shown to begin with) and, in the title scene, the menu canvas's scaler.
void backgrounds(float match) {
  GameObject& canvas = makeCanvas("FirstMenu");
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = match;
  for (const char* name : {"Image16:9", "Image18:9"}) {
    GameObject& image = canvas.CreateChild(name);
    image.AddComponent<RectTransform>();
    image.AddComponent<Image>();
  }
}

// Holds copies of what was read, because the engine and its objects are gone when titleWithAspect
// returns.
struct TitleResult {
  bool wide;
  bool tall;
  float match;
  std::vector<std::string> log;
};
TitleResult titleWithAspect(float aspect) {
  const ExactAspect a = exactAspect(aspect);
  HeadlessDriver driver(a.settings);
  driver.registerScene("PantallaIni", [&](Engine&) {
    // The starting match of 0.5 is neither the 0.1 expected at aspect 0.5 nor the 0 expected for
    // the wide layout, so a scaler left untouched would show.
    backgrounds(0.5f);
    layoutCamera("Main Camera", a.viewportWidth);
  });
  driver.loadScene("PantallaIni");
  Engine& e = driver.engine();
  return {only(e, "Image16:9").activeSelf(), only(e, "Image18:9").activeSelf(),
          only(e, "FirstMenu").GetComponent<CanvasScaler>()->matchWidthOrHeight, driver.log().lines()};
}

}  // namespace

TEST(ScreenLayout, CalulateRatioGivesTheTallTitleMatch) {
  EXPECT_FLOAT_EQ(CameraDestroy::calulateRatio(0.5f), 0.1f);
  // 9 / 19.5 is about 0.4615 and 9 / 20 is 0.45, so the match must grow as the screen gets
  // narrower; these two are held only to within 0.005.
  EXPECT_NEAR(CameraDestroy::calulateRatio(9.0f / 19.5f), 0.15f, 0.005f);
  EXPECT_NEAR(CameraDestroy::calulateRatio(9.0f / 20.0f), 0.16f, 0.005f);
}

TEST(ScreenLayout, GameSceneFieldOfViewByAspectOnTheMainCameraOnly) {
  struct Case {
    const char* object;
    float aspect;
    float fieldOfView;
  };
  const Case cases[] = {
      {"MainCamera", 0.5f, 60.0f},
      {"MainCamera", 0.51f, 60.0f},
      {"MainCamera", kAbove051, 55.0f},
      {"MainCamera", 9.0f / 16.0f, 55.0f},
      {"MainCamera", 1.5f, 55.0f},
      {"CanonBullet(Clone)", 0.5f, 70.0f},  // another object with the component leaves it alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " at " + FormatFloat(c.aspect));
    const ExactAspect a = exactAspect(c.aspect);
    HeadlessDriver driver(a.settings);
    Ref<Camera> camera;
    driver.registerScene("Scene1", [&](Engine&) {
      camera = layoutCamera(c.object, a.viewportWidth);
      // 70 is neither 60 nor 55, so an untouched camera can be told from an adjusted one. It is
      // set after the component was added, so the adjustment has to come later than this line.
      camera->fieldOfView = 70.0f;
    });
    driver.loadScene("Scene1");
    ASSERT_FLOAT_EQ(camera->aspect(), c.aspect);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
    EXPECT_TRUE(driver.log().lines().empty());
  }
}

TEST(ScreenLayout, TitleTakesTheTallLayoutUpTo051AndThe169OneAbove) {
  const TitleResult half = titleWithAspect(0.5f);  // 9:18
  EXPECT_FALSE(half.wide);
  EXPECT_TRUE(half.tall);
  EXPECT_FLOAT_EQ(half.match, 0.1f);
  EXPECT_EQ(half.log, (std::vector<std::string>{"el Aspect es = 0.5", "Entra en 19:8 = 0.1"}));

  const TitleResult edge = titleWithAspect(0.51f);
  EXPECT_FALSE(edge.wide);
  EXPECT_TRUE(edge.tall);
  EXPECT_FLOAT_EQ(edge.match, CameraDestroy::calulateRatio(0.51f));
  EXPECT_EQ(edge.log,
            (std::vector<std::string>{"el Aspect es = 0.51", "Entra en 19:8 = " + FormatFloat(edge.match)}));

  for (const float aspect : {kAbove051, 9.0f / 16.0f, 1.5f}) {
    SCOPED_TRACE(FormatFloat(aspect));
    const TitleResult r = titleWithAspect(aspect);
    EXPECT_TRUE(r.wide);
    EXPECT_FALSE(r.tall);
    EXPECT_FLOAT_EQ(r.match, 0.0f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"el Aspect es = " + FormatFloat(aspect)}));
  }
  EXPECT_EQ(titleWithAspect(kAbove051).log.at(0), "el Aspect es = 0.5100001");
}

TEST(ScreenLayout, WorkshopSwapsBackgroundsLogsThePositionAndLeavesItsCanvasAlone) {
  struct Case {
    int width, height;
    bool tall;
    std::vector<std::string> log;
  };
  // 1080 / 2160 is 0.5 and takes the tall layout, 1080 / 1920 is 0.5625 and takes the wide one.
  // The logged position, expected in the tall case only, is half the screen's width and height.
  const Case cases[] = {
      {1080, 2160, true, {"Entra en taller", "(540.00, 1080.00, 0.00)"}},
      {1080, 1920, false, {"Entra en taller"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HeadlessDriver driver(EngineSettings{"resources", ".", c.width, c.height});
    driver.registerScene("Taller", [&](Engine&) {
      backgrounds(0.5f);
      layoutCamera("Main Camera", 1.0f);
    });
    driver.loadScene("Taller");
    Engine& e = driver.engine();
    EXPECT_EQ(only(e, "Image16:9").activeSelf(), !c.tall);
    EXPECT_EQ(only(e, "Image18:9").activeSelf(), c.tall);
    EXPECT_FLOAT_EQ(only(e, "FirstMenu").GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(driver.log().lines(), c.log);
  }
}

// ---------------------------------------------------------------- clean-up

namespace {

struct CleanUp : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.02f};
  // Members are initialised in order, so the driver exists before this prefab is made. The
  // trailing space matters: instances are looked up as "Vfx_Boom (Clone)", the name with its
  // suffix added directly.
  PrefabRef boom = MakePrefab("Vfx_Boom ", [](GameObject&) {});

  // A bullet-like template: a kinematic trigger box that removes itself off screen.
  PrefabRef bullet(const std::string& name) {
    const PrefabRef effect = boom;
    return MakePrefab(name, [effect](GameObject& o) {
      o.AddComponent<BoxCollider>().isTrigger = true;
      o.AddComponent<Rigidbody>().isKinematic = true;
      o.AddComponent<CameraDestroy>().boomEffect = effect;
    });
  }
  GameObject& target(const std::string& tag, const Vector3& at, const Vector3& euler) {
    GameObject& o = Engine::current().CreateObject("Target");
    o.tag = tag;
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    o.AddComponent<BoxCollider>().isTrigger = true;
    return o;
  }
};

}  // namespace

TEST_F(CleanUp, ACannonBulletOnAnEnemyBecomesAnExplosionAndAnythingElseLeavesItAlone) {
  struct Case {
    const char* bullet;
    const char* tag;
    bool hits;
  };
  const Case cases[] =
      {
          {"CanonBullet", "Enemy", true},     {"CanonBullet", "Coin", false},
          {"CanonBullet", "Untagged", false}, {"CanonBullet", "enemy", false},
          {"CanonBulletE", "Enemy", false},  // an enemy bullet with the component
      };
  driver.registerScene("Fixture", [](Engine&) {});
  driver.loadScene("Fixture");
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bullet) + " on " + c.tag);
    // Bullets that do not explode stay alive, so each case gets its own place, at x = 10, 20 and
    // on to 50, away from the earlier ones.
    const Vector3 at{x += 10.0f, 2.0f, 3.0f};
    // Target and bullet share a position but not a rotation, so the 90° turn shows that the
    // explosion takes its rotation from the target.
    GameObject& t = target(c.tag, at, {0.0f, 90.0f, 0.0f});
    GameObject& shot = Instantiate(bullet(c.bullet), at, kIdentity);
    // Kept because the reference cannot be used once the bullet is removed.
    const ObjectId shotId = shot.id();
    driver.step();
    EXPECT_EQ(driver.engine().isAlive(shotId), !c.hits);
    const auto booms = named(driver.engine(), "Vfx_Boom (Clone)");
    ASSERT_EQ(booms.size(), c.hits ? 1u : 0u);
    if (c.hits) {
      EXPECT_EQ(booms[0]->transform().position(), at);
      EXPECT_EQ(booms[0]->transform().rotation(), t.transform().rotation());
      Destroy(*booms[0]);
    }
    Destroy(t);
    driver.step();
  }
}

TEST_F(CleanUp, RemovedOnceNoCameraSeesItButNeverWithoutHavingBeenSeen) {
  GameObject* seen = nullptr;
  GameObject* neverSeen = nullptr;
  driver.registerScene("Fixture", [&](Engine& e) {
    e.CreateObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    for (auto [name, z] : {std::pair{"Seen", 10.0f}, std::pair{"NeverSeen", -10.0f}}) {
      GameObject& o = e.CreateObject(name);
      o.transform().setPosition({0.0f, 0.0f, z});
      o.AddComponent<Renderer>();
      o.AddComponent<CameraDestroy>();
      (z > 0 ? seen : neverSeen) = &o;
    }
  });
  driver.loadScene("Fixture");
  const ObjectId seenId = seen->id(), neverId = neverSeen->id();
  driver.step(5);
  EXPECT_TRUE(driver.engine().isAlive(seenId));
  // The same spot where NeverSeen survives, so position alone is not the reason for removal;
  // having been seen first is.
  seen->transform().setPosition({0.0f, 0.0f, -10.0f});
  driver.step();
  EXPECT_FALSE(driver.engine().isAlive(seenId)) << "gone at the end of the frame it left the view";
  driver.step(50);
  EXPECT_TRUE(driver.engine().isAlive(neverId));
}

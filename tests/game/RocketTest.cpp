/*
 * Flies a rocket in a headless engine and checks, frame by frame, how it steers, boosts, counts
 * hits and disappears. A case first calls load() to build the scene, then launch() to add the
 * rocket, then steps the driver. The order matters: launch() spawns into the engine load() made,
 * and the first step records the rotation that later yaw is measured against. Between frames a
 * case may turn or move the rocket or add bullets, and the next step shows the reaction in
 * velocity, turn rate, acceleration or log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "boss/Rocket.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

// With kStep these give the flight speed the cases expect: 0.02 * 30 * 4 = 2.4 units a second, or
// 0.048 units per step.
constexpr float kSpeed = 30.0f;
constexpr float kStep = 0.02f;

// The cannon (a body named "CanonPro", unless a case leaves it out) and a rocket template with a body,
// a trigger volume and the component; one physics step per frame.
struct RocketScene : ::testing::Test {
  std::unique_ptr<HeadlessDriver> driver;
  Ref<GameObject> cannon;
  bool seenByCamera = false;

  enum class Cannon { Present, WithoutBody, Missing };

  void load(Cannon kind = Cannon::Present, const Vector3& cannonAt = {0, 0, -20}) {
    // Assigning the new driver alone would build it while the old one still lived, so the old one
    // goes first. The scene builder and launch() both read seenByCamera, so a case sets it before
    // calling load().
    driver.reset();  // one engine at a time
    driver = std::make_unique<HeadlessDriver>(EngineSettings{}, kStep);
    driver->registerScene("S", [this, kind, cannonAt](Engine& e) {
      if (seenByCamera) {
        GameObject& view = e.CreateObject("MainCamera");
        view.tag = "MainCamera";
        view.transform().setPosition({0, 0, -10});
        view.AddComponent<Camera>();
      }
      if (kind == Cannon::Missing) return;
      GameObject& c = e.CreateObject("CanonPro");
      c.transform().setPosition(cannonAt);
      // WithoutBody keeps the named object but leaves out its body, so finding the cannon and
      // finding its Rigidbody can fail separately.
      if (kind == Cannon::Present) c.AddComponent<Rigidbody>().isKinematic = true;
      cannon = c;
    });
    driver->loadScene("S");
  }
  // Spawned between frames: it starts (and records its launch rotation) in the next frame, before that
  // frame's physics step.
  Rocket& launch(const Vector3& at, const Quaternion& rotation) {
    // Copied to a local so that the template's builder holds a plain value and not a pointer to
    // the fixture.
    const bool drawn = seenByCamera;
    auto rocket = MakePrefab("BossRocket", [drawn](GameObject& o) {
      o.AddComponent<Rigidbody>();
      auto& volume = o.AddComponent<BoxCollider>();
      volume.isTrigger = true;
      volume.size = Vector3(0.5f);
      if (drawn) o.AddComponent<Renderer>();
      o.AddComponent<Rocket>().speed = kSpeed;
    });
    // Cases keep the result in a Ref, which turns false once the rocket is removed; a bare
    // reference could not tell them that.
    return *Instantiate(rocket, at, rotation).GetComponent<Rocket>();
  }
  static Rigidbody& body(Rocket& r) { return *r.GetComponent<Rigidbody>(); }
  GameObject& bullet(const std::string& tag, const Vector3& at) {
    GameObject& o = driver->engine().CreateObject("CanonBullet(Clone)");
    o.tag = tag;
    o.transform().setPosition(at);
    o.AddComponent<BoxCollider>().isTrigger = true;
    return o;
  }
};

float AngleBetween(const Vector3& a, const Vector3& b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents that. Neither vector may be zero.
  return std::acos(std::clamp(Dot(Normalize(a), Normalize(b)), -1.0f, 1.0f));
}

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  // Measures the length of the difference, so one tolerance covers all three axes, and a NaN in
  // any of them fails.
  EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-4f)
      << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

// The boss's launch rotation: the rocket points down -z, towards the cannon's end of the track. Its
// yaw reads back as 180.
const Quaternion kLaunch = Euler(180.0f, 0.0f, -90.0f);

}  // namespace

TEST_F(RocketScene, SteeringTurnsTheNoseTowardsTheCannonAtAFixedSpeed) {
  load(Cannon::Present, {6, 0, -20});
  Ref<Rocket> rocket = launch({0, 0, 0}, kLaunch);
  const Vector3 forward = kLaunch * Vector3(0, 0, 1);
  driver->step();
  Rigidbody& rb = body(*rocket);
  ExpectNear(rb.velocity, forward * kStep * kSpeed * 4.0f, "velocity");
  const Vector3 u = Normalize(Vector3(6, 0, -20));
  // The turn rate is twice the sine of the angle to the cannon, as 30 / 15 = 2. Here the sine is 6
  // / 20.88 = 0.287, which gives about 0.575 radians a second around y.
  ExpectNear(rb.angularVelocity, Cross(forward, u) * kSpeed / 15.0f, "angular velocity");

  // Starts at about 0.29 radians. A step of 0.02 s at twice the sine closes roughly 4% of a small
  // angle, so 60 steps leave well under the 0.1 asked for below.
  float before = AngleBetween(forward, u);
  for (int i = 0; i < 60; ++i) {
    const Vector3 toCannon = cannon->transform().position() - rocket->transform().position();
    const float now = AngleBetween(rocket->transform().forward(), toCannon);
    EXPECT_LT(now, before) << "step " << i;
    before = now;
    driver->step();
  }
  EXPECT_LT(before, 0.1f) << "lined up on the cannon";
  EXPECT_FLOAT_EQ(rocket->acceleration, 4.0f) << "steering never speeds up";
  EXPECT_TRUE(driver->log().lines().empty());
}

// The direction to the cannon has zero length here and cannot be normalised by plain division. The
// expected result is no turn at all and the usual forward speed.
TEST_F(RocketScene, CannonAtTheRocketsOwnPositionGivesNoTurn) {
  load(Cannon::Present, {2, 0, 3});
  Ref<Rocket> rocket = launch({2, 0, 3}, kLaunch);
  driver->step();
  ExpectNear(body(*rocket).angularVelocity, Vector3(0.0f), "angular velocity");
  ExpectNear(body(*rocket).velocity, rocket->transform().forward() * kStep * kSpeed * 4.0f, "velocity");
}

TEST_F(RocketScene, BoostFromAYawDeviationOf55DegreesNeverWrapped) {
  // Launch and current yaw; d = launch - current, both read back in [0, 360).
  struct Case {
    float launchYaw, currentYaw;
    bool boost;
  };
  const Case cases[] = {
      {65.0f, 10.0f, true},    // d = 55 exactly
      {10.0f, 65.0f, true},    // d = -55
      {65.0f, 10.01f, false},  // d just under 55
      {350.0f, 10.0f, true},   // d = 340: the short way round is 20, but nothing wraps
      {10.0f, 350.0f, true},   // d = -340
      {30.0f, 0.0f, false},
  };
  // The exact cases need angles that come back from a rotation unchanged.
  for (float exact : {10.0f, 65.0f}) ASSERT_EQ(ToEuler(Euler(0.0f, exact, 0.0f)).y, exact);
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.launchYaw) + " -> " + std::to_string(c.currentYaw);
    load(Cannon::Present, {0, 20, 0});  // overhead: steering would turn the nose up
    Ref<Rocket> rocket = launch({0, 0, 0}, Euler(0.0f, c.launchYaw, 0.0f));
    driver->step();  // starts, records the launch rotation, steers once
    const Quaternion turned = Euler(0.0f, c.currentYaw, 0.0f);
    // Replaces whatever the first step steered, so the next step sees exactly the yaw of the case.
    // The launch yaw is already recorded and stays as it was.
    rocket->transform().setRotation(turned);
    driver->step();
    Rigidbody& rb = body(*rocket);
    if (c.boost) {
      // A boosting rocket does not turn, even with the cannon overhead. Its speed uses the
      // acceleration from before the step, so the first boost flies at 4 and leaves 4.2 behind.
      ExpectNear(rb.angularVelocity, Vector3(0.0f), name);
      ExpectNear(rb.velocity, turned * Vector3(0, 0, 1) * kStep * kSpeed * 4.0f,
                 name + ": the first boost step flies at 4");
      EXPECT_FLOAT_EQ(rocket->acceleration, 4.2f) << name;
    } else {
      // The nose is level and the cannon almost straight up, so steering turns at close to 2
      // radians a second, far above this bound.
      EXPECT_GT(glm::length(rb.angularVelocity), 0.1f) << name;
      EXPECT_FLOAT_EQ(rocket->acceleration, 4.0f) << name;
    }
  }
}

TEST_F(RocketScene, AccelerationGrowsByAFifthPerBoostStepAndIsNeverReset) {
  load(Cannon::Present, {0, 0, -50});
  Ref<Rocket> rocket = launch({0, 0, 0}, Euler(0.0f, 180.0f, 0.0f));
  driver->step();
  const Quaternion sideways = Euler(0.0f, 90.0f, 0.0f);  // d = 90
  const Vector3 side = sideways * Vector3(0, 0, 1);
  rocket->transform().setRotation(sideways);
  for (int i = 0; i < 5; ++i) {
    driver->step();
    // The five steps fly at 4, 4.2, 4.4, 4.6 and 4.8, and the last one leaves 5.0 for the next
    // boost.
    ExpectNear(body(*rocket).velocity, side * kStep * kSpeed * (4.0f + 0.2f * static_cast<float>(i)),
               "boost step " + std::to_string(i));
  }
  EXPECT_NEAR(rocket->acceleration, 5.0f, 1e-5f);

  rocket->transform().setRotation(Euler(0.0f, 180.0f, 0.0f));  // back on the launch heading: steering
  driver->step(3);
  // Steering flies at the fixed 4 even though the stored acceleration is 5. Only the length is
  // compared, because the rocket has drifted sideways and its nose turns during these steps.
  EXPECT_NEAR(glm::length(body(*rocket).velocity), kStep * kSpeed * 4.0f, 1e-4f);
  EXPECT_NEAR(rocket->acceleration, 5.0f, 1e-5f);

  rocket->transform().setRotation(sideways);
  driver->step();
  ExpectNear(body(*rocket).velocity, side * kStep * kSpeed * 5.0f, "boost resumes where it left off");
  EXPECT_NEAR(rocket->acceleration, 5.2f, 1e-5f);
}

TEST_F(RocketScene, SecondBulletHitRemovesTheRocketAfterTheNextPhysicsStep) {
  load();
  Ref<Rocket> rocket = launch({0, 0, 0}, kLaunch);
  driver->step();
  Ref<GameObject> enemy = bullet("Enemy", rocket->transform().position());
  Ref<GameObject> first = bullet("BulletGood", rocket->transform().position());
  // Three steps move the rocket 0.144 units, so the bullet's centre stays inside its 0.5 box
  // throughout. One lasting overlap therefore counts as one hit, not one per step.
  driver->step(3);
  EXPECT_EQ(rocket->shooted, 1) << "only the cannon's bullets count";
  EXPECT_TRUE(first) << "the rocket does not remove the bullet";

  Ref<GameObject> second = bullet("BulletGood", rocket->transform().position());
  driver->step();
  ASSERT_TRUE(rocket) << "hit in this frame's physics step, after its own";
  EXPECT_EQ(rocket->shooted, 2);
  // The rocket acts on its hit count in its own physics step, which runs before contacts are
  // reported. The second hit is thus seen one step later.
  driver->step();
  EXPECT_FALSE(rocket);
  EXPECT_TRUE(second);
  EXPECT_TRUE(enemy);
}

TEST_F(RocketScene, MissingCannonIsLoggedEveryPhysicsStepAndTheRocketFliesOn) {
  struct Case {
    Cannon kind;
    const char* missing;
  };
  for (const Case c : {Case{Cannon::Missing, "GameObject"}, Case{Cannon::WithoutBody, "Rigidbody"}}) {
    // A fresh driver for each kind also means a fresh log, so the line counts below start from
    // zero.
    load(c.kind);
    Ref<Rocket> rocket = launch({0, 0, 0}, kLaunch);
    const Vector3 forward = kLaunch * Vector3(0, 0, 1);
    driver->step(3);
    const std::string line =
        std::string("El canon no esta MissingReferenceError: no ") + c.missing + " is set or found here";
    ASSERT_EQ(driver->log().lines().size(), 3u) << c.missing;
    EXPECT_EQ(driver->log().count(line), 3) << driver->log().lines()[0];
    // Steering with nothing to steer at: straight on at 4, but every step without a cannon adds 0.2.
    ExpectNear(body(*rocket).angularVelocity, Vector3(0.0f), c.missing);
    ExpectNear(body(*rocket).velocity, forward * kStep * kSpeed * 4.0f, c.missing);
    // Three steps of 0.02 s at 2.4 units a second: 0.144 units straight ahead.
    ExpectNear(rocket->transform().position(), forward * kStep * kStep * kSpeed * 4.0f * 3.0f, c.missing);
    // 4 plus three times 0.2. The additions do not change the steering speed checked above.
    EXPECT_NEAR(rocket->acceleration, 4.6f, 1e-5f) << c.missing;

    // In the boost phase the missing cannon adds its 0.2 first, so the step flies at 4.8 and adds 0.4.
    const Quaternion turned = Euler(0.0f, 90.0f, 0.0f) * kLaunch;
    // Turns the yaw by 90 degrees from launch, past the limit of 55, so the next step boosts.
    rocket->transform().setRotation(turned);
    driver->step();
    ExpectNear(body(*rocket).velocity, turned * Vector3(0, 0, 1) * kStep * kSpeed * 4.8f, c.missing);
    EXPECT_NEAR(rocket->acceleration, 5.0f, 1e-5f) << c.missing;
    EXPECT_EQ(driver->log().count(line), 4);
  }
}

TEST_F(RocketScene, LeavingEveryCamerasViewRemovesTheRocket) {
  seenByCamera = true;
  load();
  Ref<Rocket> rocket = launch({0, 0, 0}, kLaunch);
  driver->step(2);
  ASSERT_TRUE(rocket);
  EXPECT_TRUE(rocket->GetComponent<Renderer>()->isVisible());
  // The camera stands at z = -10 and the launch point was 10 units in front of it; this puts the
  // rocket 40 units behind.
  rocket->transform().setPosition({0, 0, -50});  // behind the camera
  driver->step();
  EXPECT_FALSE(rocket);
}

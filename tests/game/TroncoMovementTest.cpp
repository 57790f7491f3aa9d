/*
 * Checks when a log starts rolling, how far it moves per frame and which log plays its animation.
 * Each case builds its scene with the camera off, then enables it to let the logs be seen. From
 * the next frame they move 0.04 units towards the camera per frame, so the expected positions
 * follow from counting frames.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "enemies/TroncoMovement.h"
#include "platform/animation/AnimatorControllerBuilder.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/time/Time.h"

using namespace track_test;

namespace {

// A camera at the origin looking down +z, off at first, and logs 10 units in front of it.
struct LogScene : TrackFixture {
  Ref<Camera> camera;

  // Replaces the fixture's 0.02 s frame, giving the frame rate case a 60 fps base to compare with
  // 30.
  void SetUp() override { driver.setFrameTime(1.0f / 60.0f); }

  static GameObject& log(const std::string& name, float x) {
    GameObject& o = Engine::current().CreateObject(name);
    o.transform().setPosition(Vector3(x, 0, 10));
    o.AddComponent<Rigidbody>().isKinematic = true;
    o.AddComponent<Renderer>();
    AnimatorControllerBuilder b("Log");
    b.Bool("Visible");
    b.State("Still").Loop();
    o.AddComponent<Animator>().controller = b.Build();
    o.AddComponent<TroncoMovement>();
    return o;
  }
  void build() {
    GameObject& cam = engine().CreateObject("Cam");
    camera = cam.AddComponent<Camera>();
    // The scene's first frame runs during loading; with the camera on, the logs would already
    // count as seen.
    camera->enabled = false;
  }
};

}  // namespace

TEST_F(LogScene, StillUntilFirstSeenThenMovesAFixedStepEveryFrameEvenOutOfView) {
  Ref<GameObject> log1;
  scene([&] {
    build();
    log1 = log("Tronco", 0);
  });
  driver.step(30);
  EXPECT_EQ(log1->transform().position(), Vector3(0, 0, 10)) << "never seen, never moved";

  camera->enabled = true;
  driver.step();  // seen at the end of this frame
  EXPECT_EQ(log1->transform().position(), Vector3(0, 0, 10));
  driver.step(10);
  // Ten frames of 0.04 make 0.4; the frame in which the log was first seen adds nothing.
  EXPECT_NEAR(log1->transform().position().z, 10.0f - 0.4f, 1e-4f);

  camera->enabled = false;  // out of every view: it keeps rolling
  driver.step(10);
  EXPECT_NEAR(log1->transform().position().z, 10.0f - 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(log1->transform().position().x, 0.0f);
  EXPECT_FLOAT_EQ(log1->transform().position().y, 0.0f);
}

TEST_F(LogScene, PauseHoldsItAndTheStepDoesNotDependOnTheFrameRate) {
  Ref<GameObject> log1;
  scene([&] {
    build();
    log1 = log("Tronco", 0);
  });
  camera->enabled = true;
  driver.step();
  const float z0 = log1->transform().position().z;
  Time::setTimeScale(0.0f);
  driver.step(20);
  EXPECT_FLOAT_EQ(log1->transform().position().z, z0);
  Time::setTimeScale(1.0f);
  driver.step(5);
  EXPECT_NEAR(log1->transform().position().z, z0 - 0.2f, 1e-4f);
  // A frame now lasts twice as long. A step scaled by time would cover 0.4 in these five frames
  // instead of 0.2.
  driver.setFrameTime(1.0f / 30.0f);
  driver.step(5);
  EXPECT_NEAR(log1->transform().position().z, z0 - 0.4f, 1e-4f) << "0.04 a frame at 30 fps too";
}

TEST_F(LogScene, OnlyAnObjectNamedTroncoStartsItsVisibleAnimation) {
  Ref<GameObject> plain, copy;
  scene([&] {
    build();
    plain = log("Tronco", -1);
    // The name must match exactly: the "(Clone)" ending is enough to leave the animation off.
    copy = log("Tronco(Clone)", 1);
  });
  camera->enabled = true;
  driver.step(3);
  EXPECT_TRUE(plain->GetComponent<Animator>()->GetBool("Visible"));
  EXPECT_FALSE(copy->GetComponent<Animator>()->GetBool("Visible"));
  EXPECT_LT(copy->transform().position().z, 10.0f) << "it moves all the same";
  EXPECT_TRUE(driver.log().lines().empty());
}

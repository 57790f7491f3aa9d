/*
 * Checks that CameraMovement on one object moves a separate kinematic body along z only, and logs
 * nothing.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "run/CameraMovement.h"

using namespace track_test;

namespace {
struct CameraScene : TrackFixture {};
}  // namespace

TEST_F(CameraScene, CameraMovementPushesItsCameraBackThirtyUnitsEveryPhysicsStep) {
  Ref<Rigidbody> cam;
  scene([&] {
    GameObject& camObject = engine().CreateObject("Camera");
    camObject.transform().setPosition(Vector3(1, 6, -4));
    cam = kinematicBody(camObject);
    // rbl is never read, so leaving it empty is harmless.
    engine().CreateObject("Follow").AddComponent<CameraMovement>().rbCam = cam;
  });
  // Read once the scene is set up rather than taken as -4, so only the three steps below count: 3
  // × 30 = 90.
  const float z0 = cam->position().z;
  driver.step(3);
  EXPECT_FLOAT_EQ(cam->position().z, z0 - 90.0f);
  EXPECT_FLOAT_EQ(cam->position().x, 1.0f);
  EXPECT_FLOAT_EQ(cam->position().y, 6.0f);
  EXPECT_TRUE(driver.log().lines().empty());
}

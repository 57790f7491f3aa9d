/*
 * Sends chosen world points through CameraView's view and projection matrices and checks where
 * they land on the screen. The project helper does the whole path, perspective divide included, so
 * a test only sets camera fields and reads the result. Together the tests pin down the axes, the
 * effect of position and rotation, the vertical field of view and the orthographic size.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "render/CameraView.h"

namespace {

using render::CameraView;

// Normalised device coordinates of a world point, and whether it is in front of the camera.
struct Projected {
  glm::vec3 ndc;
  bool inFront;
};

Projected project(const CameraView& camera, glm::vec3 world, float aspect = 1.0f) {
  const glm::vec4 clip = camera.projectionMatrix(aspect) * camera.viewMatrix() * glm::vec4(world, 1.0f);
  // A perspective camera gives points behind it a negative w. The depth check also rejects what
  // lies outside the near and far planes, and it is what decides for an orthographic camera, where
  // w stays 1.
  return {glm::vec3(clip) / clip.w, clip.w > 0.0f && std::abs(clip.z / clip.w) <= 1.0f};
}

TEST(CameraView, LooksAlongPlusZWithPlusXOnTheRight) {
  CameraView camera;
  const Projected ahead = project(camera, {0, 0, 10});
  EXPECT_TRUE(ahead.inFront);
  EXPECT_NEAR(ahead.ndc.x, 0.0f, 1e-6f);
  EXPECT_GT(project(camera, {1, 0, 10}).ndc.x, 0.0f);
  EXPECT_GT(project(camera, {0, 1, 10}).ndc.y, 0.0f);
  EXPECT_FALSE(project(camera, {0, 0, -10}).inFront);
  // Farther points get larger depth.
  EXPECT_LT(project(camera, {0, 0, 5}).ndc.z, project(camera, {0, 0, 50}).ndc.z);
}

TEST(CameraView, FollowsItsPositionAndRotation) {
  CameraView camera;
  camera.position = {5, 2, -3};
  // A positive turn of 90 degrees about +y carries +z onto +x, so from x = 5 the point at x = 15
  // is ten units straight ahead.
  camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const Projected ahead = project(camera, {15, 2, -3});
  EXPECT_TRUE(ahead.inFront);
  EXPECT_NEAR(ahead.ndc.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.ndc.y, 0.0f, 1e-5f);
  EXPECT_GT(project(camera, {15, 2, -6}).ndc.x, 0.0f) << "after a right turn, -z is on the right";

  // Pitching down by 30 degrees puts a point 30 degrees below the horizon at the centre.
  camera.position = {0, 0, 0};
  // A positive turn about +x carries +z towards -y, which is downwards.
  camera.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  const float down = std::tan(glm::radians(30.0f));
  const Projected below = project(camera, {0, -down * 10.0f, 10});
  EXPECT_TRUE(below.inFront);
  EXPECT_NEAR(below.ndc.y, 0.0f, 1e-5f);
}

TEST(CameraView, PerspectiveEdgesMatchTheFieldOfView) {
  CameraView camera;
  camera.fovY = 60.0f;
  // Half of 60 degrees is 30, so at depth 10 the upper edge of the view is 10 * 0.577 = 5.77 units
  // above the axis.
  const float edge = 10.0f * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(project(camera, {0, edge, 10}).ndc.y, 1.0f, 1e-5f);
  // The field of view is vertical, so an aspect of 2 doubles the half width to 11.55 at the same
  // depth.
  EXPECT_NEAR(project(camera, {2.0f * edge, 0, 10}, 2.0f).ndc.x, 1.0f, 1e-5f);
}

TEST(CameraView, OrthographicSizeIsHalfTheVisibleHeight) {
  CameraView camera;
  camera.projection = render::Projection::Orthographic;
  camera.orthoSize = 4.0f;
  EXPECT_NEAR(project(camera, {0, 4, 10}).ndc.y, 1.0f, 1e-6f);
  EXPECT_NEAR(project(camera, {0, 4, 500}).ndc.y, 1.0f, 1e-6f) << "no perspective shrink";
  // The half width is the half height times the aspect: 4 * 1.5 = 6.
  EXPECT_NEAR(project(camera, {6, 0, 10}, 1.5f).ndc.x, 1.0f, 1e-6f);
  EXPECT_GT(project(camera, {1, 0, 10}).ndc.x, 0.0f);
}

}  // namespace

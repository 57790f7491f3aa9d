/*
 * Checks what a camera sees and how it maps points: frustum edges, aspect, matrices, conversions
 * between world, viewport and screen, unusable settings, and the choice of the main camera. Tests
 * set fields on a camera in a headless engine and ask it directly, mostly without stepping, so
 * answers must follow the current fields and screen size. Expected numbers come from the default
 * 60° view on a 1080×1920 screen unless a test changes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

constexpr float kTan30 = 0.57735027f;  // tan of half the default 60° field of view

Camera& makeCamera(Engine& e, const std::string& name = "Cam") {
  return e.CreateObject(name).AddComponent<Camera>();
}

// A camera pose: the table's points are given in the camera's own frame and moved with it.
struct Pose {
  Vector3 position;
  Vector3 euler;
};

// Most points sit just either side of an edge, so a small error in a plane flips the answer.
// Orthographic rows use several depths, since that view must not widen with distance.
struct EdgeCase {
  const char* label;
  bool orthographic;
  Vector3 local;  // in the camera's frame: +x right, +y up, +z ahead
  bool inside;
};

// Screen 1080×1920: aspect 0.5625. Perspective at 10 ahead: half height 10·tan30 = 5.7735, half width
// 3.2476. Orthographic (size 5): half height 5, half width 2.8125. Near 0.3, far 1000.
const EdgeCase kEdges[] = {
    {"persp centre", false, {0, 0, 10}, true},           {"persp top in", false, {0, 5.76f, 10}, true},
    {"persp top out", false, {0, 5.79f, 10}, false},     {"persp bottom in", false, {0, -5.76f, 10}, true},
    {"persp bottom out", false, {0, -5.79f, 10}, false}, {"persp right in", false, {3.24f, 0, 10}, true},
    {"persp right out", false, {3.26f, 0, 10}, false},   {"persp left in", false, {-3.24f, 0, 10}, true},
    {"persp left out", false, {-3.26f, 0, 10}, false},   {"persp near in", false, {0, 0, 0.31f}, true},
    {"persp near out", false, {0, 0, 0.29f}, false},     {"persp far in", false, {0, 0, 999}, true},
    {"persp far out", false, {0, 0, 1001}, false},       {"persp behind", false, {0, 0, -10}, false},
    {"ortho top in", true, {0, 4.99f, 50}, true},        {"ortho top out", true, {0, 5.01f, 50}, false},
    {"ortho bottom out", true, {0, -5.01f, 3}, false},   {"ortho right in", true, {2.80f, 0, 500}, true},
    {"ortho right out", true, {2.83f, 0, 500}, false},   {"ortho left out", true, {-2.83f, 0, 1}, false},
    {"ortho near in", true, {0, 0, 0.31f}, true},        {"ortho near out", true, {0, 0, 0.29f}, false},
    {"ortho far out", true, {0, 0, 1001}, false},        {"ortho behind", true, {0, 0, -1}, false},
};

}  // namespace

TEST(Camera, FrustumEdgesForPerspectiveAndOrthographicInAnyPose) {
  // Unturned at the origin, then moved with a plain yaw, then moved with all three angles set, so
  // planes that ignored position or rotation would fail.
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{5, 2, -3}, {0, 90, 0}}, {{-1, 7, 4}, {35, 200, 10}}};
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  for (const Pose& pose : poses) {
    cam.transform().setPosition(pose.position);
    cam.transform().setEulerAngles(pose.euler);
    for (const EdgeCase& c : kEdges) {
      cam.orthographic = c.orthographic;
      const Frustum f = cam.frustum();
      const Vector3 world = cam.transform().TransformPoint(c.local);
      SCOPED_TRACE(std::string(c.label) + " at pose y=" + std::to_string(pose.euler.y));
      EXPECT_EQ(f.Contains(world), c.inside);
      EXPECT_EQ(f.Intersects(Bounds{world, Vector3(0.0f)}), c.inside) << "a zero-size box is a point";
    }
  }
}

TEST(Camera, BoxesStraddlingAnEdgeCountAsInside) {
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  const Frustum f = cam.frustum();
  // The unit box's lower far corner (y − 0.5, z + 0.5) is the one that can still reach the top edge.
  const float lastInside = 10.5f * kTan30 + 0.5f;
  // The limit is 10.5 × 0.57735 + 0.5 ≈ 6.562: at y = 6.552 the corner still dips into the view,
  // at 6.572 it misses. Testing the centre alone would reject both.
  EXPECT_TRUE(f.Intersects(Bounds{{0, lastInside - 0.01f, 10}, Vector3(0.5f)}));
  EXPECT_FALSE(f.Intersects(Bounds{{0, lastInside + 0.01f, 10}, Vector3(0.5f)}));
  EXPECT_TRUE(f.Intersects(Bounds{{0, 0, 0}, Vector3(0.5f)}))
      << "a box around the camera reaches the near plane";
  // None of its corners lie in the view, so a test of corners alone would miss it.
  EXPECT_TRUE(f.Intersects(Bounds{{0, 0, 500}, Vector3(5000.0f)})) << "a box bigger than the whole view";
}

TEST(Camera, AspectComesFromTheScreenAndTheViewport) {
  // Aspect is the viewport's width over height in pixels, wherever it lies: half of 1000 × 500
  // both ways is 500 / 250 = 2.
  struct Case {
    int width, height;
    Rect viewport;
    float aspect;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1, 1}, 1080.0f / 1920.0f},
      {1920, 1080, {0, 0, 1, 1}, 1920.0f / 1080.0f},
      {1000, 1000, {0, 0, 0.5f, 1}, 0.5f},
      {1000, 500, {0.25f, 0.5f, 0.5f, 0.5f}, 2.0f},
      {1080, 1920, {0.5f, 0, 1, 1}, 540.0f / 1920.0f},  // the part beyond the screen is cut off
      {1080, 0, {0, 0, 1, 1}, 1.0f},                    // no screen: a neutral aspect, never a division by 0
  };
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  for (const Case& c : cases) {
    // Changed on a live engine with no step between, so a stored aspect would be out of date here.
    driver.engine().settings().screenWidth = c.width;
    driver.engine().settings().screenHeight = c.height;
    cam.rect = c.viewport;
    EXPECT_NEAR(cam.aspect(), c.aspect, 1e-6f) << c.width << "x" << c.height;
  }
}

TEST(Camera, ProjectionFollowsTheScreenShape) {
  HeadlessDriver driver({.screenWidth = 1920, .screenHeight = 1080});
  Camera& cam = makeCamera(driver.engine());
  // The field of view is vertical, so a wide screen stretches the width: 10 × 0.57735 × 16/9 ≈
  // 10.26.
  const float halfWidth = 10 * kTan30 * 1920.0f / 1080.0f;
  EXPECT_TRUE(cam.frustum().Contains({halfWidth - 0.05f, 0, 10}));
  EXPECT_FALSE(cam.frustum().Contains({halfWidth + 0.05f, 0, 10}));
}

TEST(Camera, MatricesUseGlViewSpaceAndClipDepth) {
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  cam.transform().setPosition({1, 2, 3});
  cam.transform().setEulerAngles({0, 90, 0});  // looks along world +x
  const Vector4 view = cam.worldToCameraMatrix() * Vector4(11, 2, 3, 1);
  EXPECT_NEAR(view.x, 0, 1e-5f);
  EXPECT_NEAR(view.y, 0, 1e-5f);
  EXPECT_NEAR(view.z, -10, 1e-5f) << "GL view space looks down -z";
  // Depth after the perspective divide, for a point straight ahead: the camera stands at x = 1 and
  // looks along +x, hence 1 + distance. The near and far planes must map to -1 and 1.
  const auto ndcDepth = [&](float distance) {
    const Vector4 clip = cam.viewProjectionMatrix() * Vector4(1 + distance, 2, 3, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(cam.nearClipPlane), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(cam.farClipPlane), 1, 1e-3f);
  const Matrix4 round = cam.cameraToWorldMatrix() * cam.worldToCameraMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(round[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(Camera, ViewportAndScreenPointsRoundTrip) {
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  cam.transform().setPosition({3, 4, -5});
  cam.transform().setEulerAngles({20, 30, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    const Vector3 ahead = cam.transform().TransformPoint({0, 0, 7});
    const Vector3 vp = cam.WorldToViewportPoint(ahead);
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
    EXPECT_NEAR(vp.z, 7.0f, 1e-4f) << "z is the distance ahead of the camera";
    // Orthographic height is the same at any depth; in perspective it grows, here to 7 × 0.57735 ≈
    // 4.04.
    const float halfHeight = ortho ? cam.orthographicSize : 7 * kTan30;
    const Vector3 top = cam.WorldToViewportPoint(cam.transform().TransformPoint({0, halfHeight, 7}));
    EXPECT_NEAR(top.y, 1.0f, 1e-5f) << "the top edge of the view";
    // Two opposite screen corners and a point between, at different depths. z has to carry the
    // distance ahead, as a screen point without it stands for a whole line.
    for (const Vector3 screen : {Vector3(0, 0, 2), Vector3(1080, 1920, 50), Vector3(300, 1500, 0.5f)}) {
      const Vector3 world = cam.ScreenToWorldPoint(screen);
      const Vector3 back = cam.WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, screen.x, 1e-2f);
      EXPECT_NEAR(back.y, screen.y, 1e-2f);
      EXPECT_NEAR(back.z, screen.z, 1e-3f);
    }
  }
  cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};  // upper-right quarter of the screen
  const Vector3 centre = cam.WorldToScreenPoint(cam.transform().TransformPoint({0, 0, 7}));
  // The quarter starts at (540, 960) and measures 540 × 960 pixels, so its middle is (540 + 270,
  // 960 + 480).
  EXPECT_NEAR(centre.x, 810, 1e-2f);
  EXPECT_NEAR(centre.y, 1440, 1e-2f);
}

TEST(Camera, ImpossibleSettingsSeeNothing) {
  HeadlessDriver driver;
  Camera& cam = makeCamera(driver.engine());
  const Vector3 ahead(0, 0, 10);
  // Shows that a camera with default settings sees the point; without this the cases below could
  // pass for a wrong reason.
  ASSERT_TRUE(cam.frustum().Contains(ahead));
  // Makes a new camera for each case, so one bad setting does not carry over to the next. The
  // frustum, the point test and hasValidView must all agree.
  const auto seesNothingWith = [&](auto change) {
    Camera& c = makeCamera(driver.engine(), "Broken");
    change(c);
    return c.frustum().isEmpty() && !c.frustum().Contains(ahead) && !c.hasValidView();
  };
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.farClipPlane = c.nearClipPlane; }));
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.nearClipPlane = 0; }));
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.fieldOfView = 0; }));
  // Half of 180° is 90°, whose tangent has no finite value.
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.fieldOfView = 180; }));
  // Ordered comparisons with NaN are false, so a range check that looks for bad values would let
  // it through.
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.fieldOfView = NAN; }));
  // Starts beyond the right edge, so nothing is left of it once cut to the screen.
  EXPECT_TRUE(seesNothingWith([](Camera& c) { c.rect = {2, 0, 1, 1}; }));
  EXPECT_TRUE(seesNothingWith([](Camera& c) {
    c.orthographic = true;
    c.orthographicSize = 0;
  }));
}

TEST(Camera, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
  HeadlessDriver driver;
  Ref<Camera> disabled, onInactive, untagged, chosen, later;
  driver.registerScene("S", [&](Engine& e) {
    untagged = makeCamera(e, "Untagged");
    disabled = makeCamera(e, "Disabled");
    disabled->enabled = false;
    onInactive = makeCamera(e, "OnInactive");
    onInactive->gameObject().SetActive(false);
    chosen = makeCamera(e, "Chosen");
    later = makeCamera(e, "Later");
    // Untagged was created first and stays usable throughout, so it would win if the tag were not
    // checked.
    for (Ref<Camera> c : {disabled, onInactive, chosen, later}) c->gameObject().tag = "MainCamera";
  });
  driver.loadScene("S");
  EXPECT_EQ(Camera::main(), chosen);
  // No step follows: main() has to judge the cameras as they are now.
  chosen->enabled = false;
  EXPECT_EQ(Camera::main(), later);
  onInactive->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), onInactive) << "creation order, not the order they became usable";
  // chosen is still disabled from above, so with these two gone no tagged camera can be used.
  Destroy(onInactive->gameObject());
  Destroy(later->gameObject());
  driver.step();
  EXPECT_FALSE(Camera::main()) << "no usable tagged camera is left";
}

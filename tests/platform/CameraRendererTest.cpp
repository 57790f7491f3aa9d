/*
 * Checks the local and world bounds a renderer reports for its shapes and effect bursts, and when
 * a burst's clock starts. Tests put a renderer in a headless engine, change its shape, mesh
 * placement or transform, and compare centre and half sizes axis by axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

void expectBounds(const Bounds& b, const Vector3& center, const Vector3& extents, float tolerance = 1e-5f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.center[i], center[i], tolerance) << "centre axis " << i;
    EXPECT_NEAR(b.extents[i], extents[i], tolerance) << "extents axis " << i;
  }
}

}  // namespace

TEST(Renderer, LocalBoundsOfEachUnitShapeWithItsOwnPlacement) {
  HeadlessDriver driver;
  Renderer& r = driver.engine().CreateObject("Shape").AddComponent<Renderer>();
  // Unit shapes, so extents are half the mesh scale: {2, 1, 4} gives {1, 0.5, 2}, centred on the
  // offset. The plane is flat and has no height.
  r.setMeshOffset({0, 1, 0});
  r.setMeshScale({2, 1, 4});
  for (PrimitiveShape s :
       {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Cone}) {
    r.setShape(s);
    expectBounds(r.localBounds(), {0, 1, 0}, {1, 0.5f, 2});
  }
  r.setShape(PrimitiveShape::Plane);
  expectBounds(r.localBounds(), {0, 1, 0}, {1, 0, 2});

  r.setShape(PrimitiveShape::Box);
  r.setMeshRotation(Euler(0, 90, 0));  // the shape turned inside its object swaps x and z
  expectBounds(r.localBounds(), {0, 1, 0}, {2, 0.5f, 1});
}

TEST(Renderer, WorldBoundsFollowTheObjectItsParentsAndRotation) {
  HeadlessDriver driver;
  GameObject& parent = driver.engine().CreateObject("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalScale(Vector3(2.0f));
  GameObject& child = parent.CreateChild("Child");
  child.transform().setLocalPosition({0, 0, 5});
  Renderer& r = child.AddComponent<Renderer>();
  // The parent's scale of 2 doubles both distance and size: z is 5 × 2 = 10, and the half depth is
  // 3 / 2 × 2 = 3.
  r.setMeshScale({1, 1, 3});
  expectBounds(r.bounds(), {10, 0, 10}, {1, 1, 3});

  child.transform().setLocalEulerAngles({0, 45, 0});
  // World half sizes 1 and 3, turned by 45°, add up on each axis: 4 × 0.7071 ≈ 2.83.
  const float diag = (1.0f + 3.0f) * std::sqrt(0.5f);  // box corners swing out on both axes
  expectBounds(r.bounds(), {10, 0, 10}, {diag, 1, diag}, 1e-4f);

  r.setShape(PrimitiveShape::Sphere);
  r.setMeshScale(Vector3(1.0f));
  expectBounds(r.bounds(), {10, 0, 10}, {1, 1, 1}, 1e-4f);  // a turned ball keeps a tight box
}

TEST(Renderer, EffectBurstHasTheBoundsOfItsReachAndStartsWhenItAwakes) {
  HeadlessDriver driver;
  // Moves the clock off 0, so a start time of 0 can be told from one taken now.
  driver.step(30);
  GameObject& o = driver.engine().CreateObject("Boom");
  o.transform().setPosition({1, 2, 3});
  o.transform().setLocalScale(Vector3(2.0f));
  auto& r = o.AddComponent<Renderer>();
  EXPECT_FLOAT_EQ(r.effectStartTime, 0.0f) << "no burst, no start time";

  // As a template would: fields set before the copy awakes.
  PrefabRef burst = MakePrefab("Burst", [](GameObject& g) {
    auto& fx = g.AddComponent<Renderer>();
    fx.setEffect(EffectKind::Boom);
    fx.setEffectRadius(1.5f);
    fx.setMeshOffset({0, 1, 0});
    fx.setMeshScale({0.1f, 0.1f, 0.1f});  // the shape's size does not matter to a burst
  });
  GameObject& copy = Instantiate(burst, {1, 2, 3}, kIdentity);
  copy.transform().setLocalScale(Vector3(2.0f));
  Renderer& fx = *copy.GetComponent<Renderer>();
  EXPECT_FLOAT_EQ(fx.effectStartTime, Time::time());
  expectBounds(fx.localBounds(), {0, 1, 0}, Vector3(1.5f));
  // The object's scale applies to offset and radius alike: y = 2 + 1 × 2 = 4, extents 1.5 × 2 = 3.
  expectBounds(fx.bounds(), {1, 4, 3}, Vector3(3.0f));

  driver.step(10);
  // Starting a burst by hand stamps the current time, just as awaking with one does.
  r.PlayEffect(EffectKind::Muzzle);
  EXPECT_EQ(r.effect(), EffectKind::Muzzle);
  EXPECT_FLOAT_EQ(r.effectStartTime, Time::time());
  expectBounds(r.bounds(), {1, 2, 3}, Vector3(2.0f));
}

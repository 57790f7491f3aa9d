/*
 * Checks the world-space boxes that colliders report and the body each collider belongs to. Each
 * test loads an empty scene first, then creates objects and queries them directly without stepping
 * the physics, so results must follow the current transforms, fields and components. Expected
 * extents are half sizes, worked out by hand from size, rotation and the scales of the whole
 * parent chain.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace physics_test;

namespace {

void expectBodyBounds(const Bounds& b, const Vector3& center, const Vector3& extents) {
  EXPECT_NEAR(b.center.x, center.x, 1e-4f);
  EXPECT_NEAR(b.center.y, center.y, 1e-4f);
  EXPECT_NEAR(b.center.z, center.z, 1e-4f);
  EXPECT_NEAR(b.extents.x, extents.x, 1e-4f);
  EXPECT_NEAR(b.extents.y, extents.y, 1e-4f);
  EXPECT_NEAR(b.extents.z, extents.z, 1e-4f);
}

}  // namespace

TEST_F(PhysicsFixture, BoxBoundsFollowRotationScaleParentsAndCentre) {
  scene([] {});
  GameObject& parent = engine().CreateObject("Parent");
  parent.transform().setPosition(Vector3(10, 0, 0));
  parent.transform().setLocalScale(Vector3(2, 1, 1));
  GameObject& o = engine().CreateObject("Box", &parent.transform());
  auto& box = o.AddComponent<BoxCollider>();
  box.size = Vector3(2, 1, 4);
  // The offset lies on y, which the parent's x scale and turns about y leave alone, so the
  // centre's y stays 1 until the parent is tipped.
  box.center = Vector3(0, 1, 0);

  // Half of 2×1×4 is (1, 0.5, 2), and doubling x gives (2, 0.5, 2).
  expectBodyBounds(box.bounds(), Vector3(10, 1, 0), Vector3(2, 0.5f, 2));  // parent's x scale doubles x
  // The local 1 becomes 2 under the parent's scale, so the centre moves from x = 10 to 12.
  o.transform().setLocalPosition(Vector3(1, 0, 0));
  expectBodyBounds(box.bounds(), Vector3(12, 1, 0), Vector3(2, 0.5f, 2));  // local offsets scale too

  // A quarter turn of the child about y swaps its x and z before the parent's scale applies.
  o.transform().setLocalRotation(Euler(0, 90, 0));
  // The turned half sizes are (2, 0.5, 1); doubling x afterwards gives 4. Scaling before turning
  // would give (2, 0.5, 2) instead.
  expectBodyBounds(box.bounds(), Vector3(12, 1, 0), Vector3(4, 0.5f, 1));

  // Turned 45° about y, unscaled: a 2×4 footprint reaches (1 + 2)·√½ each way.
  parent.transform().setLocalScale(Vector3(1));
  o.transform().setLocalRotation(Euler(0, 45, 0));
  const float r = 3.0f * std::sqrt(0.5f);
  expectBodyBounds(box.bounds(), Vector3(11, 1, 0), Vector3(r, 0.5f, r));

  // The parent's rotation moves the centre offset as well.
  o.transform().setLocalRotation(kIdentity);
  o.transform().setLocalPosition(Vector3(0));
  parent.transform().setRotation(Euler(0, 0, 90));  // local up is world -x
  // The offset now points to -x, so the centre is 10 - 1 = 9, and the half sizes on x and y change
  // places.
  expectBodyBounds(box.bounds(), Vector3(9, 0, 0), Vector3(0.5f, 1, 2));

  box.size = Vector3(-2, 1, 4);  // a negative size counts by its magnitude
  expectBodyBounds(box.bounds(), Vector3(9, 0, 0), Vector3(0.5f, 1, 2));
}

TEST_F(PhysicsFixture, SphereBoundsUseTheLargestWorldScale) {
  scene([] {});
  GameObject& parent = engine().CreateObject("Parent");
  parent.transform().setLocalScale(Vector3(1, 3, 1));
  parent.transform().setRotation(Euler(0, 90, 0));  // local +x is world -z
  GameObject& o = engine().CreateObject("Ball", &parent.transform());
  // Combined with the parent, the scales are (1, 3, 2). The largest, 3, applies to the radius in
  // every direction: 0.5 · 3 = 1.5.
  o.transform().setLocalScale(Vector3(1, 1, 2));
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  sphere.center = Vector3(1, 0, 0);
  // The centre offset uses its own axis's scale, 1, not the largest, and the parent's turn carries
  // it to -z.
  expectBodyBounds(sphere.bounds(), Vector3(0, 0, -1), Vector3(1.5f));
}

struct CapsuleCase {
  const char* label;
  // The local axis the capsule runs along: 0 is x, 1 is y, 2 is z.
  int direction;
  // Full length including both caps, so a height of 3 reaches 1.5 each way from the centre.
  float height;
  Vector3 euler;
  Vector3 scale;
  Vector3 extents;
};

TEST_F(PhysicsFixture, CapsuleBoundsCoverTheSegmentPlusRadius) {
  // A height of 0.4 is less than the two caps' 1.0, so the capsule becomes a sphere of radius 0.5.
  // In the last case the height scales by 2 along y, reaching 2 each way, while the radius takes
  // the larger scale across, 3, giving 1.5.
  const CapsuleCase cases[] = {
      {"upright", 1, 3.0f, Vector3(0), Vector3(1), Vector3(0.5f, 1.5f, 0.5f)},
      {"along z", 2, 3.0f, Vector3(0), Vector3(1), Vector3(0.5f, 0.5f, 1.5f)},
      {"along z turned to x", 2, 3.0f, Vector3(0, 90, 0), Vector3(1), Vector3(1.5f, 0.5f, 0.5f)},
      {"upright tilted 90 about z", 1, 3.0f, Vector3(0, 0, 90), Vector3(1), Vector3(1.5f, 0.5f, 0.5f)},
      {"shorter than its caps", 0, 0.4f, Vector3(0), Vector3(1), Vector3(0.5f)},
      {"scaled along its axis and across", 1, 2.0f, Vector3(0), Vector3(1, 2, 3), Vector3(1.5f, 2, 1.5f)},
  };
  scene([] {});
  for (const CapsuleCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& o = engine().CreateObject("Capsule");
    // Away from the origin, so a centre that ignored the position would fail.
    o.transform().setPosition(Vector3(1, 2, 3));
    o.transform().setEulerAngles(c.euler);
    o.transform().setLocalScale(c.scale);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = c.height;
    capsule.direction = c.direction;
    expectBodyBounds(capsule.bounds(), Vector3(1, 2, 3), c.extents);
  }
}

TEST_F(PhysicsFixture, AttachedRigidbodyIsTheNearestOnItselfOrAParent) {
  scene([] {});
  GameObject& root = engine().CreateObject("Root");
  auto& rootBody = root.AddComponent<Rigidbody>();
  GameObject& mid = engine().CreateObject("Mid", &root.transform());
  GameObject& leaf = engine().CreateObject("Leaf", &mid.transform());
  auto& leafCollider = leaf.AddComponent<BoxCollider>();
  auto& midCollider = mid.AddComponent<BoxCollider>();
  auto& loose = engine().CreateObject("Loose").AddComponent<BoxCollider>();
  // Mid has a collider but no body yet, so the search passes over it and reaches the root.
  EXPECT_EQ(leafCollider.attachedRigidbody().get(), &rootBody);
  auto& midBody = mid.AddComponent<Rigidbody>();
  // The same collider now answers with the nearer body, so the earlier answer must not be kept
  // once a body is added in between.
  EXPECT_EQ(leafCollider.attachedRigidbody().get(), &midBody);
  EXPECT_EQ(midCollider.attachedRigidbody().get(), &midBody);
  EXPECT_FALSE(loose.attachedRigidbody());
}

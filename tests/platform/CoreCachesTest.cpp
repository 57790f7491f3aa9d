// World transforms, activeInHierarchy and component look-ups are cached; these check that every change
// that should refresh them does, against answers worked out from scratch.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// The world values as the uncached engine worked them out: a walk up the parent chain on every call.
Vector3 walkedPosition(const Transform& t) {
  // Carries the local position outwards through each ancestor in turn, so after the last parent it
  // is in world space. A root's position is returned as it stands.
  Vector3 p = t.localPosition();
  for (const Transform* q = t.parent(); q; q = q->parent()) {
    // Scale, then rotate, then offset. Under a parent scaled (2, 1, 0.5) the point (0.1, 0.2, 0.3)
    // becomes (0.2, 0.2, 0.15) before the parent's rotation and position apply; another order
    // gives a different point.
    p = q->localRotation() * (q->localScale() * p) + q->localPosition();
  }
  return p;
}
// Recursion groups the product from the root down, (root * mid) * leaf. Float products round
// differently when grouped another way, which matters because the results are compared bit for
// bit.
Quaternion walkedRotation(const Transform& t) {
  return t.parent() ? walkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Multiplies the scales along the chain and leaves rotations out, so it is only a per-axis figure,
// not the full effect of scaled and rotated parents.
Vector3 walkedScale(const Transform& t) {
  return t.parent() ? walkedScale(*t.parent()) * t.localScale() : t.localScale();
}
// One inactive ancestor is enough for false; the walk starts at the object itself.
bool walkedActive(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}

// Compares raw bytes, with no tolerance: 0.0 and -0.0 differ here, and a NaN equals an identical
// NaN. Use it only on plain value types without padding.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The engine's values must match the walks exactly, so a change to the order of arithmetic on
// either side fails here even when the numbers are nearly equal.
void expectFresh(const GameObject& o) {
  const Transform& t = o.transform();
  EXPECT_TRUE(sameBits(t.position(), walkedPosition(t))) << o.name;
  EXPECT_TRUE(sameBits(t.rotation(), walkedRotation(t))) << o.name;
  EXPECT_TRUE(sameBits(t.lossyScale(), walkedScale(t))) << o.name;
  EXPECT_EQ(o.activeInHierarchy(), walkedActive(o)) << o.name;
}

class Probe : public Component {};
class DerivedProbe : public Probe {};

// A three-level chain plus an unrelated root to move things under. The engine is declared first
// because the references after it are initialised from it.
struct Chain : ::testing::Test {
  Engine engine;
  GameObject& root = engine.CreateObject("root");
  GameObject& mid = root.CreateChild("mid");
  GameObject& leaf = mid.CreateChild("leaf");
  GameObject& other = engine.CreateObject("other");

  // Rotations above and below a non-uniform scale make the order of the steps visible in the
  // numbers.
  void SetUp() override {
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalEulerAngles({10, 20, 30});
    mid.transform().setLocalPosition({0.5f, -1, 2});
    mid.transform().setLocalScale({2, 1, 0.5f});
    leaf.transform().setLocalPosition({0.1f, 0.2f, 0.3f});
    leaf.transform().setLocalEulerAngles({0, 90, 0});
    other.transform().setLocalPosition({-4, 0, 7});
  }
  // Checks all four objects after each change, including those it should not have touched.
  void expectAllFresh() {
    for (GameObject* o : {&root, &mid, &leaf, &other}) expectFresh(*o);
  }
};

}  // namespace

// The changes build on each other: each one starts from the hierarchy and values the previous one
// left, so reordering the list changes what the later ones test.
TEST_F(Chain, EveryChangeAboveReachesTheWorldValuesBelow) {
  // Read everything first so the caches are full, then change one thing at a time.
  const std::vector<void (*)(Chain&)> changes = {
      [](Chain& c) {
        c.root.transform().setLocalPosition({5, 0, -1});
      },
      [](Chain& c) {
        c.root.transform().setLocalEulerAngles({0, 45, 0});
      },
      [](Chain& c) {
        c.root.transform().setLocalScale({3, 3, 3});
      },
      [](Chain& c) {
        // A world-space setter on a child, which has to end up as a local value under the rotated
        // and scaled root.
        c.mid.transform().setPosition({9, 9, 9});
      },
      [](Chain& c) { c.mid.transform().setRotation(Euler(30, 0, 60)); },
      [](Chain& c) { c.leaf.transform().SetParent(&c.other.transform(), true); },
      [](Chain& c) { c.leaf.transform().SetParent(&c.mid.transform(), false); },
      [](Chain& c) { c.mid.transform().SetParent(nullptr, true); },
      [](Chain& c) { c.mid.transform().SetParent(&c.other.transform(), false); },
      [](Chain& c) {
        c.other.transform().setLocalPosition({0, 1, 0});
      },
  };
  expectAllFresh();
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i](*this);
    expectAllFresh();
    // A second change before any read: the marks must still reach everything below.
    root.transform().setLocalPosition(root.transform().localPosition() + Vector3(0.25f, 0, 0));
    // Once mid has been detached, moving the root must leave mid and leaf alone; before that it
    // must reach both.
    expectAllFresh();
  }
}

TEST_F(Chain, MatricesAndBoundsFollowTheParent) {
  BoxCollider& box = leaf.AddComponent<BoxCollider>();
  box.size = {1, 2, 3};
  Renderer& shape = leaf.AddComponent<Renderer>();
  const Bounds boxBefore = box.bounds();
  const Bounds shapeBefore = shape.bounds();
  const Matrix4 matrixBefore = leaf.transform().localToWorldMatrix();
  const std::uint64_t version = leaf.transform().worldVersion();

  // The root has no parent, so 10 along its local x is 10 along world x for everything below,
  // whatever the rotations in between.
  root.transform().setLocalPosition(root.transform().localPosition() + Vector3(10, 0, 0));
  // Only a difference is required; nothing here relies on how far the version moves.
  EXPECT_NE(leaf.transform().worldVersion(), version);
  EXPECT_NEAR(box.bounds().center.x, boxBefore.center.x + 10, 1e-4f);
  EXPECT_NEAR(shape.bounds().center.x, shapeBefore.center.x + 10, 1e-4f);
  // GLM matrices are indexed by column, so [3] is the translation column.
  EXPECT_NEAR(leaf.transform().localToWorldMatrix()[3].x, matrixBefore[3].x + 10, 1e-4f);
  EXPECT_LT(glm::length(Vector3(leaf.transform().localToWorldMatrix()[3]) - leaf.transform().position()),
            1e-4f);

  // The version must also hold still when nothing relevant happens, or whatever compares versions
  // would refresh for no reason.
  const std::uint64_t settled = leaf.transform().worldVersion();
  other.transform().setLocalPosition({1, 1, 1});
  leaf.transform().setLocalPosition(leaf.transform().localPosition());  // the same value changes nothing
  EXPECT_EQ(leaf.transform().worldVersion(), settled) << "nothing above or on it moved";
}

TEST_F(Chain, ActiveInHierarchyFollowsActivationAndReparenting) {
  mid.SetActive(false);
  expectAllFresh();
  EXPECT_FALSE(leaf.activeInHierarchy());
  leaf.transform().SetParent(&other.transform());
  expectAllFresh();
  EXPECT_TRUE(leaf.activeInHierarchy()) << "moved out from under the inactive parent";
  leaf.transform().SetParent(&mid.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  // The root goes off before mid comes back on, so the leaf stays inactive throughout and only the
  // reason for it changes.
  root.SetActive(false);
  mid.SetActive(true);
  expectAllFresh();
  EXPECT_FALSE(leaf.activeInHierarchy()) << "the root is still off";
  root.SetActive(true);
  expectAllFresh();
  EXPECT_TRUE(leaf.activeInHierarchy());
  // Created while everything above is active, then switched off from two levels further up without
  // having been read in between.
  GameObject& late = leaf.CreateChild("late");
  root.SetActive(false);
  EXPECT_FALSE(late.activeInHierarchy());
  // Created when the root is already off: no later activation change marks it, so it has to start
  // out with the right answer.
  GameObject& born = mid.CreateChild("born under an inactive root");
  expectFresh(born);
  EXPECT_FALSE(born.activeInHierarchy());
}

// Probe matches both itself and DerivedProbe, giving 2, and Component matches all three added
// here, giving 3. The BoxCollider query must keep missing although another Collider is present.
TEST(ComponentLookups, FindBaseAndExactClassesAlike) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Probe>();
  DerivedProbe& derived = o.AddComponent<DerivedProbe>();
  SphereCollider& sphere = o.AddComponent<SphereCollider>();
  // Asked twice: the second answer comes from what the first learned.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(o.GetComponent<Collider>().get(), &sphere);
    EXPECT_EQ(o.GetComponent<DerivedProbe>().get(), &derived);
    EXPECT_EQ(o.GetComponents<Probe>().size(), 2u);
    EXPECT_EQ(o.GetComponents<Component>().size(), 3u);
    EXPECT_FALSE(o.GetComponent<BoxCollider>());
    EXPECT_EQ(engine.FindObjectsOfType<DerivedProbe>().size(), 1u);
  }
}

/*
 * Checks the helpers that decide what a dead enemy leaves behind: how many copies a chance yields,
 * how a pick-up is turned, where screws land and which pick-up is offered. Tests with random
 * results seed the generator, make the expected draws themselves, seed again and then call the
 * helper, so a change in the order or number of its draws makes them fail. Tests that place copies
 * build a scene first and find the copies by their "(Clone)" name; the others need bare templates
 * at most.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SameRotation.h"
#include "TrackFixture.h"
#include "enemies/EnemyDrops.h"
#include "platform/random/Random.h"

using namespace track_test;

namespace {

PrefabRef Plain(const std::string& name) {
  return MakePrefab(name, [](GameObject&) {});
}

// A zone whose collider is offset from its origin, so the origin and the box centre differ.
GameObject& Zone(const Vector3& origin, const Vector3& size) {
  GameObject& zone = TrackFixture::box("ScrewZone", origin, size, true);
  // For a zone at x = 1 and 4 wide, screws belong between -1 and 3; scattering around the box
  // centre would put them between 4 and 8.
  zone.GetComponent<BoxCollider>()->center = Vector3(5, 0, 0);
  return zone;
}

struct DropsScene : TrackFixture {};

}  // namespace

// The result stops at 0: 1.5 - 0.2 = 1.3 gives 2, 1.5 - 0.6 = 0.9 gives 1, and -1.0 gives 0. A
// chance of at most 1 therefore yields one copy when the draw is below it and none when it is
// equal.
TEST(DropsCount, CountIsTheCeilingOfChanceMinusDraw) {
  const struct {
    float numCollectables, r;
    int count;
  } cases[] = {
      {1.0f, 0.0f, 1},  {1.0f, 0.999f, 1}, {1.0f, 1.0f, 0},  // 1.0 fails only at exactly r = 1
      {0.3f, 0.0f, 1},  {0.3f, 0.29f, 1},  {0.3f, 0.3f, 0},  {0.3f, 0.31f, 0},
      {0.1f, 0.09f, 1}, {0.1f, 0.1f, 0},   {1.5f, 0.2f, 2},  {1.5f, 0.5f, 1},
      {1.5f, 0.6f, 1},  {0.0f, 0.0f, 0},   {-1.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnemyDrops::CollectableCount(c.numCollectables, c.r), c.count)
        << c.numCollectables << " - " << c.r;
  }
}

TEST(DropsRotation, OnlyHealthAndDoubleBulletStandUpright) {
  const Quaternion flat = Euler(-90, 0, 0);
  EXPECT_TRUE(SameRotation(EnemyDrops::CollectableRotation(Plain("Bullets")), flat));
  EXPECT_TRUE(SameRotation(EnemyDrops::CollectableRotation(Plain("health")), flat)) << "names are exact";
  EXPECT_TRUE(SameRotation(EnemyDrops::CollectableRotation(Plain("Health")), kIdentity));
  EXPECT_TRUE(SameRotation(EnemyDrops::CollectableRotation(Plain("DoubleBullet")), kIdentity));
  EXPECT_THROW((void)EnemyDrops::CollectableRotation(nullptr), MissingReferenceError);
}

TEST_F(DropsScene, ScrewsScatterOverTheZoneAroundItsOriginWithTheTemplatesRotation) {
  // The 90° turn differs from the -90° that flat pick-ups get, so the rotation check shows that
  // screws keep their template's own.
  const PrefabRef screw = MakePrefab("CoinParent", [](GameObject& root) {
    root.tag = "Coin";
    root.transform().setLocalEulerAngles(Vector3(90, 0, 0));
  });
  scene([] {});
  GameObject& zone = Zone(Vector3(1, 2, 3), Vector3(4, 6, 2));
  // Both are outputs of the scatter call: size receives the box size, and center receives the
  // zone's origin, not the middle of its box.
  Vector3 size(0), center(0);

  for (int none : {0, -2}) {
    EnemyDrops::ScatterScrews(none, screw, zone, size, center);
    EXPECT_EQ(count("CoinParent(Clone)"), 0u) << none;
  }

  Random::InitState(77);
  std::vector<Vector3> expected;
  // Each screw takes two draws, x and then z, over half the box size either way: 4 wide gives -2
  // to 2, 2 deep gives -1 to 1. The height of 6 uses no draw.
  for (int i = 0; i < 3; ++i) {
    const float dx = Random::Range(-2.0f, 2.0f);
    const float dz = Random::Range(-1.0f, 1.0f);
    expected.push_back(Vector3(1 + dx, 2, 3 + dz));
  }
  Random::InitState(77);
  EnemyDrops::ScatterScrews(3, screw, zone, size, center);
  const auto screws = named("CoinParent(Clone)");
  ASSERT_EQ(screws.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Vector3 p = screws[i]->transform().position();
    EXPECT_FLOAT_EQ(p.x, expected[i].x) << "x before z, around the origin, not the box centre";
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, expected[i].z);
    EXPECT_TRUE(SameRotation(screws[i]->transform().rotation(), Euler(90, 0, 0)));
  }
  EXPECT_EQ(size, Vector3(4, 6, 2));
  EXPECT_EQ(center, Vector3(1, 2, 3));
}

TEST_F(DropsScene, AZoneOfNoExtentPutsEveryScrewOnItsOrigin) {
  const PrefabRef screw = Plain("CoinParent");
  scene([] {});
  // With no width or depth each offset is 0, and the height of 3 must not move a screw off y =
  // 0.5.
  GameObject& zone = Zone(Vector3(-4, 0.5f, 9), Vector3(0, 3, 0));
  Vector3 size(0), center(0);
  EnemyDrops::ScatterScrews(4, screw, zone, size, center);
  const auto screws = named("CoinParent(Clone)");
  ASSERT_EQ(screws.size(), 4u);
  for (GameObject* s : screws) EXPECT_EQ(s->transform().position(), Vector3(-4, 0.5f, 9));
}

TEST_F(DropsScene, CollectablesSpawnAsManyCopiesAsTheirDrawGives) {
  const PrefabRef ammo = Plain("Bullets");
  scene([] {});
  int placed = 0;
  // Counts its calls as well as giving each copy its own position.
  auto place = [&] { return Vector3(static_cast<float>(++placed), 0, 0); };
  std::set<int> counts;
  for (std::uint64_t seed = 1; seed < 50; ++seed) {
    // The helper's first draw must be the one that decides the count, or this prediction and the
    // reseeded call drift apart.
    Random::InitState(seed);
    const int expected = EnemyDrops::CollectableCount(1.5f, Random::Range(0.0f, 1.0f));
    counts.insert(expected);
    Random::InitState(seed);
    placed = 0;
    const size_t before = count("Bullets(Clone)");
    EnemyDrops::SpawnCollectables(ammo, 1.5f, place);
    EXPECT_EQ(count("Bullets(Clone)") - before, static_cast<size_t>(expected)) << seed;
    EXPECT_EQ(placed, expected) << "one place asked per copy";
  }
  // A draw below 0.5 gives 2 copies and a higher one gives 1; even a draw of 1 leaves 0.5, which
  // rounds up to 1.
  EXPECT_EQ(counts, (std::set<int>{1, 2})) << "both outcomes of 1.5 were exercised";
  const auto copies = named("Bullets(Clone)");
  ASSERT_FALSE(copies.empty());
  EXPECT_TRUE(SameRotation(copies.front()->transform().rotation(), Euler(-90, 0, 0)));
}

TEST(DropsPickup, EachPickUpIsOfferedOneTimeInThreeWithItsChance) {
  const PrefabRef doubleBullet = Plain("DoubleBullet"), health = Plain("Health"), ammo = Plain("Bullets");
  std::map<std::string, int> seen;
  for (int i = 0; i < 900; ++i) {
    // Seeding anew each round keeps the rounds independent of how many draws the offer makes.
    Random::InitState(1000 + static_cast<std::uint64_t>(i));
    const int k = Random::Range(0, 3);
    Random::InitState(1000 + static_cast<std::uint64_t>(i));
    const auto offer = EnemyDrops::DrawPickup(doubleBullet, health, ammo);
    const std::string name = (*offer.collectable)->name();
    seen[name] += 1;
    const auto expected = k == 2   ? std::make_pair("DoubleBullet", 0.1f)
                          : k == 1 ? std::make_pair("Health", 0.2f)
                                   : std::make_pair("Bullets", 0.3f);
    ASSERT_EQ(name, expected.first) << "k = " << k;
    ASSERT_FLOAT_EQ(offer.numCollectables, expected.second);
  }
  // 900 rounds over three kinds average 300 each, with a standard deviation of about 14, so 60 is
  // a wide margin. The seeds are fixed, so the result repeats.
  for (const char* n : {"DoubleBullet", "Health", "Bullets"}) EXPECT_NEAR(seen[n], 300, 60) << n;
}

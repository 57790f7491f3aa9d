#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SameRotation.h"
#include "TrackFixture.h"
#include "enemies/EnemyDrops.h"
#include "platform/random/Random.h"
#include "run/RandomGeneration.h"

using namespace track_test;

namespace {

struct Spawned {
  std::string name;
  Vector3 position;
  Quaternion rotation;
};

// The director (with a boss template, so boss levels can be passed) and zones made on demand. The stats
// table gives heights turret 0.5, drill 1, plane 4.3, log 0.25.
struct ZoneScene : TrackFixture {
  PrefabRef turretT = DropTemplates::Tagged("Turret", "Enemy");
  PrefabRef drillT = DropTemplates::Tagged("Drill", "Enemy");
  PrefabRef planeT = DropTemplates::Tagged("PlaneTogether", "Enemy");
  PrefabRef logT = DropTemplates::Tagged("Tronco", "Enemy");
  DropTemplates drops;
  Ref<Score1> director;

  void SetUp() override {
    driver.setFrameTime(0.25f);
    scene([&] {
      director = Director();
      director->BossParent = DropTemplates::Tagged("BossParent", "Enemy");
    });
  }
  // A zone object; it starts (and scatters) in the next frame.
  RandomGeneration& zone(const std::string& name, const Vector3& at, const Vector3& size, int numLogs = 0) {
    GameObject& o = box(name, at, size, true);
    o.GetComponent<BoxCollider>()->enabled = false;  // measured only
    auto& z = o.AddComponent<RandomGeneration>();
    z.Enemy = turretT;
    z.Drill = drillT;
    z.Plane = planeT;
    z.Log = logT;
    z.ammoPickup = drops.ammo;
    z.healthPickup = drops.health;
    z.doubleBullet = drops.doubleBullet;
    z.numLogs = numLogs;
    return z;
  }
  // Copies spawned since the last call, in spawn order (the director's empty waves left out). They and the
  // zones that made them are removed, so scenes stay small however many zones a test starts.
  std::vector<Spawned> fresh(bool removeZones = true) {
    std::vector<Spawned> out;
    for (GameObject* o : engine().objects()) {
      // Destroyed objects can still be listed for a while; skipping them keeps a copy from being
      // reported by two calls.
      if (o->removalPending()) continue;
      const bool copy = o->name.find("(Clone)") != std::string::npos;
      if (copy && o->name != "Wave(Clone)") {
        out.push_back({o->name, o->transform().position(), o->transform().rotation()});
      }
      // Waves are left out of the result but are still destroyed here, as are the zones unless the
      // caller wants to keep them.
      if (copy || (removeZones && o->GetComponent<RandomGeneration>())) Destroy(*o);
    }
    return out;
  }
  std::map<std::string, int> kinds(const std::vector<Spawned>& s) {
    std::map<std::string, int> out;
    for (const auto& x : s) out[x.name] += 1;
    return out;
  }
  // Runs the level clock up to `level`, killing each boss as soon as it arrives; a boss level ends up
  // after its boss.
  void reachLevel(int level) {
    const bool bossLevel = level == 2 || level == 5 || level == 8;
    // Reaching the number is not enough: the loop also waits until no boss is alive and, on levels
    // 2, 5 and 8, until that level's boss has come. Otherwise a boss could arrive while zones are
    // being sampled, and they would place no enemies. The level only moves forward, so callers
    // must ask for levels in rising order.
    while (director->nivelActual() < level || !director->eliminado || (bossLevel && !director->bossSpawned)) {
      driver.step();
      if (!director->eliminado) {
        for (GameObject* b : named("BossParent(Clone)")) Destroy(*b);
        MessageCenter::Default().PostNotification(nullptr, "BossDestruido");
      }
    }
    fresh();
  }
};

}  // namespace

TEST_F(ZoneScene, EnemyCountsFollowTheTableForEveryLevel) {
  const struct {
    int t[2], d[2], p[2];  // inclusive ranges
  } table[10] = {{{3, 4}, {2, 2}, {1, 2}}, {{3, 4}, {2, 2}, {1, 2}}, {{3, 5}, {2, 3}, {2, 4}},
                 {{3, 5}, {2, 3}, {2, 4}}, {{4, 5}, {3, 4}, {3, 5}}, {{4, 5}, {3, 4}, {3, 5}},
                 {{5, 7}, {4, 5}, {4, 5}}, {{5, 7}, {4, 5}, {4, 5}}, {{6, 8}, {5, 6}, {6, 7}},
                 {{6, 8}, {5, 6}, {6, 8}}};
  auto range = [](const int(&r)[2]) {
    std::set<int> s;
    for (int v = r[0]; v <= r[1]; ++v) s.insert(v);
    return s;
  };
  // The sets must match exactly, so 30 zones have to show every count in a range as well as none
  // outside it. The fixed seed makes that outcome repeatable.
  Random::InitState(8);
  for (int level = 0; level <= 9; ++level) {
    reachLevel(level);
    ASSERT_EQ(director->nivelActual(), level);
    std::set<int> t, d, p;
    for (int i = 0; i < 30; ++i) {
      zone("SpawnZone", Vector3(0, 0, 100), Vector3(10, 1, 40));
      driver.step();
      // Not const, because reading a kind that did not spawn inserts it with a count of 0, which
      // then fails the range check.
      auto k = kinds(fresh());
      t.insert(k["Turret(Clone)"]);
      d.insert(k["Drill(Clone)"]);
      p.insert(k["PlaneTogether(Clone)"]);
      ASSERT_EQ(director->nivelActual(), level) << "the clock moved on while sampling";
    }
    EXPECT_EQ(t, range(table[level].t)) << "turrets at level " << level;
    EXPECT_EQ(d, range(table[level].d)) << "drills at level " << level;
    EXPECT_EQ(p, range(table[level].p)) << "planes at level " << level;
  }
}

TEST_F(ZoneScene, EverythingComesInTheDrawOrderWithTheOneSidedSeparation) {
  // A zone with no depth: every enemy draws the zone's own z, so each later one has to move back.
  const Vector3 at(2, 1, 50), size(6, 1, 0);
  const std::uint64_t seed = 77;
  Random::InitState(seed);
  std::vector<Spawned> expected;
  auto point = [&](float h) {
    // x is drawn before z in a statement of its own. C++ does not fix the order in which arguments
    // are evaluated, so drawing inside the Vector3 call could swap the two values.
    const float rx = Random::Range(-size.x / 2, size.x / 2);
    const float rz = Random::Range(-size.z / 2, size.z / 2);
    return at + Vector3(rx, h, rz);
  };
  // Integer ranges leave out the upper end: 3 to 5 gives 3 or 4 turrets, 2 to 3 always 2 drills, 1
  // to 3 gives 1 or 2 planes, as in the table's row for level 0.
  const int nt = Random::Range(3, 5), nd = Random::Range(2, 3), np = Random::Range(1, 3);
  std::vector<Vector3> placed;
  for (int i = 0; i < nt + nd + np; ++i) {
    const int kind = i < nt ? 0 : i < nt + nd ? 1 : 2;
    Vector3 p = point(kind == 0 ? 0.5f : kind == 1 ? 1.0f : 4.3f);
    // One pass over the earlier enemies in placement order, testing the z as already moved. With
    // the first at 50, a third enemy drawn at 50 may move to 47.6; if the second stands at 47.2,
    // the gap of 0.4 is under 1.5 and it moves again, say to 45.1.
    for (const Vector3& q : placed) {
      if (std::abs(q.z - p.z) < 1.5f) p.z += Random::Range(-3.0f, -2.0f);
    }
    placed.push_back(p);
    if (kind == 0) expected.push_back({"Turret(Clone)", p, kIdentity});
    if (kind == 1) expected.push_back({"Drill(Clone)", p, Euler(0, -90, 90)});
    if (kind == 2) expected.push_back({"PlaneTogether(Clone)", p, Euler(0, -90, 0)});
  }
  for (int i = 0; i < 2; ++i) expected.push_back({"Tronco(Clone)", point(0.25f), Euler(0, -90, 0)});
  const struct {
    const char* name;
    float chance;
    Quaternion rotation;
  } pickups[] = {{"Bullets(Clone)", 1.0f, Euler(-90, 0, 0)},
                 {"Health(Clone)", 0.3f, kIdentity},
                 {"DoubleBullet(Clone)", 0.1f, kIdentity}};
  for (const auto& pu : pickups) {
    // The roll comes before the positions, so a pick-up that fails its chance uses up no position
    // draws.
    const int n = EnemyDrops::CollectableCount(pu.chance, Random::Range(0.0f, 1.0f));
    for (int i = 0; i < n; ++i) expected.push_back({pu.name, point(0.5f), pu.rotation});
  }

  zone("SpawnZoneLog", at, size, 2);
  // The replay above has used up draws. Seeding again just before the zone's first frame gives it
  // the same sequence.
  Random::InitState(seed);
  driver.step();
  const auto got = fresh();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].name) << i;
    EXPECT_EQ(got[i].position, expected[i].position) << got[i].name << " " << i;
    EXPECT_TRUE(SameRotation(got[i].rotation, expected[i].rotation)) << got[i].name;
  }
  // What the order means on the track: the first stays, the rest only ever move back.
  EXPECT_FLOAT_EQ(got[0].position.z, 50.0f);
  // Each later enemy also draws z 50, which is 0 away from the first, so it moves back by at least
  // 2.
  for (size_t i = 1; i < static_cast<size_t>(nt + nd + np); ++i) EXPECT_LE(got[i].position.z, 48.0f) << i;
}

TEST_F(ZoneScene, OnlyTheLogZoneScattersLogs) {
  const struct {
    const char* name;
    int numLogs;
    size_t logs;
  } cases[] = {{"SpawnZoneLog", 4, 4},
               {"SpawnZone", 4, 0},
               {"spawnZoneLog", 4, 0},
               {"SpawnZoneLog", 0, 0},
               {"SpawnZoneLog", -2, 0}};
  for (const auto& c : cases) {
    zone(c.name, Vector3(-3, 0, 80), Vector3(8, 2, 10), c.numLogs);
    driver.step();
    size_t logs = 0;
    for (const auto& s : fresh()) {
      if (s.name != "Tronco(Clone)") continue;
      ++logs;
      EXPECT_FLOAT_EQ(s.position.y, 0.25f);
      EXPECT_LE(std::abs(s.position.x + 3), 4.0f);
      EXPECT_LE(std::abs(s.position.z - 80), 5.0f);
    }
    EXPECT_EQ(logs, c.logs) << c.name << " " << c.numLogs;
  }
}

TEST_F(ZoneScene, PickUpsComeAtMostOneOfEachWithTheirChances) {
  std::map<std::string, int> zonesWith;
  constexpr int kZones = 400;
  // The margins are narrow for 400 zones: 96 to 144 with health, 24 to 56 with a double bullet. A
  // different seed or an added draw could fall outside them by chance.
  Random::InitState(2);
  for (int i = 0; i < kZones; ++i) {
    zone("SpawnZone", Vector3(0, 0, 100), Vector3(4, 1, 4));
    driver.step();
    auto k = kinds(fresh());
    for (const char* n : {"Bullets(Clone)", "Health(Clone)", "DoubleBullet(Clone)"}) {
      ASSERT_LE(k[n], 1) << n;
      zonesWith[n] += k[n];
    }
  }
  EXPECT_GE(zonesWith["Bullets(Clone)"], kZones - 1) << "always, unless r is exactly 1";
  EXPECT_NEAR(zonesWith["Health(Clone)"] / double(kZones), 0.3, 0.06);
  EXPECT_NEAR(zonesWith["DoubleBullet(Clone)"] / double(kZones), 0.1, 0.04);
}

TEST_F(ZoneScene, AZoneStartedDuringABossFightPlacesNoEnemiesEvenAfterTheBossDies) {
  // Clearing the flag by hand stands for a boss fight, with no boss object needed.
  director->eliminado = false;
  zone("SpawnZoneLog", Vector3(0, 0, 100), Vector3(0, 0, 0), 3);
  driver.step();
  // The zone is kept, so the later check shows that a living zone stays idle, not that it is gone.
  auto k = kinds(fresh(false));
  EXPECT_EQ(k["Turret(Clone)"] + k["Drill(Clone)"] + k["PlaneTogether(Clone)"], 0);
  EXPECT_EQ(k["Tronco(Clone)"], 3) << "logs and pick-ups all the same";
  EXPECT_EQ(k["Bullets(Clone)"], 1);
  MessageCenter::Default().PostNotification(nullptr, "BossDestruido");
  driver.step(8);
  EXPECT_EQ(count("SpawnZoneLog"), 1u);
  EXPECT_TRUE(fresh().empty()) << "a zone acts once";
}

TEST_F(ZoneScene, AZoneOfNoSizePlacesEverythingAtItsOwnXAndZBeforeSeparation) {
  zone("SpawnZoneLog", Vector3(7, 2, 30), Vector3(0), 2);
  driver.step();
  const auto got = fresh();
  ASSERT_FALSE(got.empty());
  for (const auto& s : got) {
    EXPECT_FLOAT_EQ(s.position.x, 7.0f) << s.name;
    if (s.name == "Tronco(Clone)" || s.name == "Bullets(Clone)") {
      EXPECT_FLOAT_EQ(s.position.z, 30.0f);
    }
  }
  // Turrets are placed first, so entry 0 has nothing to move away from and keeps the zone's z.
  EXPECT_FLOAT_EQ(got[0].position.z, 30.0f);
  EXPECT_FLOAT_EQ(got[0].position.y, 2.5f) << "the turret's spawn height";
}

// A zone's health pick-up comes when its draw is under 0.3, its double shot when its draw is under 0.1.
// Seeds are picked whose draws fall just either side of each chance, so a chance moved by a few
// hundredths shows (a count over many zones cannot tell 0.3 from 0.25).
TEST_F(ZoneScene, EachPickUpComesExactlyWhenItsDrawIsUnderItsChance) {
  director->eliminado = false;  // a boss fight: no enemies, so the pick-ups make the zone's first draws
  const Vector3 size(4, 1, 4);
  struct Draws {
    float health;
    float doubleShot;
  };
  // The zone's draws: ammunition (chance 1) and its place, health and its place if it came, double shot.
  const auto replay = [&](std::uint64_t seed) {
    Random::InitState(seed);
    const auto chanceAndPlace = [&](float chance) {
      const float r = Random::Range(0.0f, 1.0f);
      for (int i = 0; i < EnemyDrops::CollectableCount(chance, r); ++i) {
        Random::Range(-size.x / 2, size.x / 2);
        Random::Range(-size.z / 2, size.z / 2);
      }
      return r;
    };
    chanceAndPlace(1.0f);
    Draws d{};
    d.health = chanceAndPlace(0.3f);
    d.doubleShot = Random::Range(0.0f, 1.0f);
    return d;
  };
  struct Band {
    const char* name;
    float Draws::*draw;
    float from;
    float to;
    bool comes;
    int seen = 0;
  };
  Band bands[] = {
      {"Health(Clone)", &Draws::health, 0.24f, 0.3f, true},
      {"Health(Clone)", &Draws::health, 0.3f, 0.36f, false},
      {"DoubleBullet(Clone)", &Draws::doubleShot, 0.08f, 0.1f, true},
      {"DoubleBullet(Clone)", &Draws::doubleShot, 0.1f, 0.12f, false},
  };
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    const Draws d = replay(seed);
    for (Band& b : bands) {
      const float r = d.*b.draw;
      if (r < b.from || r >= b.to || b.seen >= 3) continue;
      ++b.seen;
      SCOPED_TRACE(std::string(b.name) + " seed " + std::to_string(seed) + " draw " + std::to_string(r));
      zone("SpawnZone", Vector3(0, 0, 100), size);
      Random::InitState(seed);
      driver.step();
      auto k = kinds(fresh());
      EXPECT_EQ(k["Bullets(Clone)"], 1);
      EXPECT_EQ(k[b.name], b.comes ? 1 : 0);
    }
  }
  for (const Band& b : bands) EXPECT_EQ(b.seen, 3) << b.name << " from " << b.from;
}

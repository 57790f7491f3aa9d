/*
 * Takes the distance a kinematic body driven by MovimientoLimites covers along z in one second as
 * its speed. Each posted UpgradeTime moves it one entry along a speed table; the tests walk that
 * table, run off its end and stop time.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/messaging/MessageCenter.h"
#include "run/MovimientoLimites.h"

using namespace track_test;

namespace {

struct LimitsFixture : TrackFixture {
  Ref<Rigidbody> limits;

  void SetUp() override {
    scene([&] {
      GameObject& o = engine().CreateObject("Limites");
      o.transform().setPosition(Vector3(2, 1, 5));
      limits = kinematicBody(o);
      o.AddComponent<MovimientoLimites>().rbl = limits;
    });
  }
  // Distance covered along z in one second of physics steps.
  float distancePerSecond() {
    const Vector3 before = limits->position();
    driver.step(50);
    const Vector3 after = limits->position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    return after.z - before.z;
  }
};

}  // namespace

TEST_F(LimitsFixture, SpeedFollowsTheLevelThroughEachUpgradeTime) {
  // Level 0 before any level-up, then one "UpgradeTime" per level.
  const float byLevel[] = {3.0f, 3.0f, 3.0f, 3.3f, 3.3f, 3.6f, 3.6f, 3.9f, 3.9f, 4.2f};
  // Posts add up because nothing is reset between passes: by level 3 three have been sent. Each
  // pass measures from where the last one left the body.
  for (int level = 0; level < 10; ++level) {
    if (level > 0) MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
    EXPECT_NEAR(distancePerSecond(), byLevel[level], 1e-3f) << "level " << level;
  }
  EXPECT_TRUE(driver.log().lines().empty());
}

TEST_F(LimitsFixture, LevelUpsPastTheTableKeepTheLastSpeed) {
  // The first post reads entry 0, so the 11th reads entry 10 and a 12th finds no entry.
  for (int k = 0; k < 11; ++k) MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
  EXPECT_NEAR(distancePerSecond(), 4.5f, 1e-3f) << "the 11th entry";
  MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
  EXPECT_EQ(driver.log().lines().size(), 1u) << "the read past the end is reported";
  EXPECT_NEAR(distancePerSecond(), 4.5f, 1e-3f);
}

TEST_F(LimitsFixture, StandsStillWhilePaused) {
  Time::setTimeScale(0.0f);
  EXPECT_FLOAT_EQ(distancePerSecond(), 0.0f);
  // The scale is set by a static call, not on the driver, so the test puts it back itself.
  Time::setTimeScale(1.0f);
}

/*
 * Runs the cannon component frame by frame and compares its fields, ammo label and body position
 * with worked-out numbers. Upgrade levels have to be in Prefs before load(), since the set-up
 * reads them there and turns them into table entries. The movement tests feed axes or pointers,
 * spend one step so the input is read, then measure how far the body travels over ten more. Their
 * cases share one scene, so a pass ends by clearing its input and running two steps.
 */
#include <gtest/gtest.h>

#include "CannonFixture.h"

using namespace cannontest;

namespace {

struct Upgrades {
  int damage, health, time, ammo;  // -1: never stored
};

// Skips negative levels so that the key stays absent and the cannon's own default is what gets
// tested. It erases nothing; the all-unset case runs first, before any key is written here.
void store(const char* key, int value) {
  if (value >= 0) Prefs::SetInt(key, value);
}

}  // namespace

TEST_F(CannonFixture, SetUpReadsTheEntryOfEachStoredUpgradeLevel) {
  struct Case {
    Upgrades up;
    // Time is picked from the table by level (0 gives 0.5, 3 gives 0.75, 9 gives 0.125), while
    // ammo comes to 30 plus the level, so level 9 gives 39.
    float time;
    float ammo;
    const char* label;
  };
  const Case cases[] = {
      {{-1, -1, -1, -1}, 0.5f, 30.0f, "30"},  // fresh install: entry 0 everywhere
      {{2, 1, 3, 9}, 0.75f, 39.0f, "39"},
      {{9, 9, 9, 4}, 0.125f, 34.0f, "34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeDriver(0.02f);
    store(PrefKeys::kDamage, c.up.damage);
    store(PrefKeys::kHealth, c.up.health);
    store(PrefKeys::kTime, c.up.time);
    store(PrefKeys::kAmmo, c.up.ammo);
    load();
    EXPECT_FLOAT_EQ(cannon->cDamage, static_cast<float>(std::max(c.up.damage, 0)));
    EXPECT_EQ(cannon->cHealth, std::max(c.up.health, 0));
    EXPECT_FLOAT_EQ(cannon->cTime, c.time);
    EXPECT_FLOAT_EQ(cannon->timeToShoot, c.time);
    EXPECT_FLOAT_EQ(cannon->cAmmo, c.ammo);
    EXPECT_EQ(ammoLabel->text, c.label);
    EXPECT_EQ(cannon->level, 0);
    EXPECT_FLOAT_EQ(cannon->health, 100.0f);
    auto table = driver().engine().Find("DataBaseHandler")->GetComponent<BaseDatosHandler>();
    EXPECT_EQ(cannon->baseDatos, table);
    EXPECT_EQ(cannon->canon.get(), table->FindByName("canon").get()) << "the shared record";
    EXPECT_EQ(cannon->turret.get(), table->FindByName("turret").get());
    EXPECT_EQ(cannon->log.get(), table->FindByName("log").get());
    EXPECT_EQ(cannon->animMain, camMain);
    EXPECT_EQ(cannon->animOrt, camOrt);
    EXPECT_EQ(cannon->button, fireButton);
    EXPECT_TRUE(cannon->joystick);
    // The streamed message is evaluated only when the check fails, so lines()[0] is not read from
    // an empty log.
    EXPECT_TRUE(driver().log().lines().empty()) << driver().log().lines()[0];
  }
}

TEST_F(CannonFixture, AStoredLevelPastTheTableAbandonsTheSetUpWithOneLoggedError) {
  makeDriver(0.02f);
  Prefs::SetInt(PrefKeys::kAmmo, 10);
  load();
  // Thirty more frames would show further errors if the failed set-up were tried again.
  driver().step(30);
  ASSERT_EQ(driver().log().lines().size(), 1u);
  EXPECT_NE(driver().log().lines()[0].find("10"), std::string::npos) << driver().log().lines()[0];
  // Time is read before ammo, so it already holds entry 0 when the ammo read fails; the ammo field
  // and the label keep the values they had.
  EXPECT_FLOAT_EQ(cannon->cTime, 0.5f) << "what ran before the failing read stays done";
  EXPECT_FLOAT_EQ(cannon->cAmmo, 0.0f);
  EXPECT_EQ(ammoLabel->text, "scene");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kAmmo), 10) << "saved progress is left alone";
}

TEST_F(CannonFixture, LevelCopyStartsFromTheDirectorAndFollowsEachUpgradeTime) {
  cannonStartsInactive = true;
  makeDriver(0.25f);
  load();
  driver().step(121);  // the director's first level-up, 30 s + 1 frame in
  ASSERT_EQ(director->nivelActual(), 1);
  EXPECT_EQ(countLines("Sube de nivel"), 0) << "an inactive cannon hears nothing";
  cannon->gameObject().SetActive(true);
  driver().step();
  EXPECT_EQ(cannon->level, 1);
  for (int i = 0; i < 3; ++i) MessageCenter::Default().PostNotification(nullptr, "UpgradeTime");
  EXPECT_EQ(cannon->level, 4);
  EXPECT_EQ(countLines("Sube de nivel"), 3);
  // The director's second level-up sends one more notification, which takes the cannon from 4 to
  // 5; it is not reset to the director's 2.
  driver().step(121);
  EXPECT_EQ(director->nivelActual(), 2);
  EXPECT_EQ(cannon->level, 5) << "one level per notification, whoever posts it";
  EXPECT_EQ(countLines("Sube de nivel"), 4);
}

TEST_F(CannonFixture, KeyboardMovesTwiceSidewaysAndOnePointSixAlongTheTrackPerSpeedUnit) {
  load();
  struct Case {
    float h, v;
    Vector3 perStep;  // moveSpeed 5, step 0.02
  };
  // One speed unit is 5 × 0.02 = 0.1 per step; times 2 gives 0.2 sideways and times 1.6 gives 0.16
  // along z.
  const Case cases[] = {
      {1.0f, 0.0f, {0.2f, 0.0f, 0.0f}},
      {0.0f, 1.0f, {0.0f, 0.0f, 0.16f}},
      {-1.0f, -1.0f, {-0.2f, 0.0f, -0.16f}},
      {0.5f, 0.0f, {0.1f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h * 10 + c.v);
    driver().input().setAxis("Horizontal", c.h);
    driver().input().setAxis("Vertical", c.v);
    driver().step();  // read in this frame's step, applied from the next physics step on
    const Vector3 from = cannon->rb->position();
    driver().step(10);
    const Vector3 moved = cannon->rb->position() - from;
    EXPECT_NEAR(moved.x, 10 * c.perStep.x, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.z, 10 * c.perStep.z, 1e-4f);
    EXPECT_NEAR(cannon->moveInput.x, c.perStep.x, 1e-6f);
    EXPECT_NEAR(cannon->moveInput.z, c.perStep.z, 1e-6f);
    driver().input().setAxis("Horizontal", 0.0f);
    driver().input().setAxis("Vertical", 0.0f);
    driver().step(2);
  }
}

TEST_F(CannonFixture, JoystickIsDoubledAndClampedSoAQuarterOfItsTravelIsFullSpeed) {
  load();
  // A z gain different from the 1.8 used for x makes swapped axes show up.
  cannon->cannonVelz = 1.2f;
  struct Case {
    Vector2 deflection;
    float lhj, lvj;   // after the frame step
    Vector3 perStep;  // moveSpeed 5, step 0.02, gains 1.8 (x) and 1.2 (z)
  };
  // The stick value is doubled, held to ±0.5 for the movement only, then multiplied by 0.1 and the
  // gain: 0.3 becomes 0.6, counts as 0.5, and 0.5 × 0.1 × 1.8 = 0.09. At 0.1 the doubled 0.2 stays
  // under the limit and gives 0.036. lhj and lvj keep the unlimited value, up to 2.
  const Case cases[] = {
      {{0.3f, 0.0f}, 0.6f, 0.0f, {0.09f, 0.0f, 0.0f}},    {{1.0f, 0.0f}, 2.0f, 0.0f, {0.09f, 0.0f, 0.0f}},
      {{-0.3f, 0.0f}, -0.6f, 0.0f, {-0.09f, 0.0f, 0.0f}}, {{0.1f, 0.0f}, 0.2f, 0.0f, {0.036f, 0.0f, 0.0f}},
      {{0.0f, 0.3f}, 0.0f, 0.6f, {0.0f, 0.0f, 0.06f}},    {{0.0f, -1.0f}, 0.0f, -2.0f, {0.0f, 0.0f, -0.06f}},
  };
  const Vector2 centre{200.0f, 200.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deflection.x * 10 + c.deflection.y);
    // A touch 100 pixels from the centre is full deflection, so 0.3 is one 30 pixels away.
    driver().input().pointerDown(0, centre + c.deflection * 100.0f);
    driver().step();
    EXPECT_NEAR(cannon->lhj, c.lhj, 1e-5f);
    EXPECT_NEAR(cannon->lvj, c.lvj, 1e-5f);
    const Vector3 from = cannon->rb->position();
    driver().step(10);
    const Vector3 moved = cannon->rb->position() - from;
    EXPECT_NEAR(moved.x, 10 * c.perStep.x, 1e-4f);
    EXPECT_NEAR(moved.z, 10 * c.perStep.z, 1e-4f);
    EXPECT_NEAR(cannon->moveJInput.x, c.perStep.x, 1e-6f);
    EXPECT_NEAR(cannon->moveJInput.z, c.perStep.z, 1e-6f);
    driver().input().pointerUp(0, centre);
    driver().step(2);
  }

  // Keyboard and stick together: the two moves of one physics step add up.
  driver().input().setAxis("Horizontal", 1.0f);
  driver().input().pointerDown(0, centre + Vector2(30.0f, 0.0f));
  driver().step();
  const Vector3 from = cannon->rb->position();
  driver().step(10);
  EXPECT_NEAR(cannon->rb->position().x - from.x, 10 * (0.2f + 0.09f), 1e-4f);
}

TEST_F(CannonFixture, DriftAlongTheTrackStopsWithoutInputUnlessAFingerIsOnTheScreen) {
  load();
  const float step = Time::fixedDeltaTime();
  struct Case {
    const char* what;
    Vector3 push;
    bool finger;
    bool stops;
  };
  const Case cases[] = {
      {"no input, pushed along z", {0.0f, 0.0f, 3.0f}, false, true},
      {"a finger anywhere", {0.0f, 0.0f, 3.0f}, true, false},
      {"pushed only sideways", {2.0f, 0.0f, 0.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This touch lies far from the stick's centre at (200, 200), so it adds no movement and only
    // its presence counts.
    if (c.finger) driver().input().pointerDown(7, {500.0f, 1500.0f});
    driver().step();
    const Vector3 from = cannon->rb->position();
    cannon->rb->velocity = c.push;
    driver().step(10);
    const Vector3 moved = cannon->rb->position() - from;
    if (c.stops) {
      // One physics step moves it; the next one sees the drift and stops it.
      EXPECT_EQ(cannon->rb->velocity, Vector3(0.0f));
      EXPECT_NEAR(moved.z, 3.0f * step, 1e-4f);
    } else {
      EXPECT_EQ(cannon->rb->velocity, c.push);
      EXPECT_NEAR(glm::length(moved), 10 * glm::length(c.push) * step, 1e-3f);
    }
    // The cases that aren't stopped would otherwise carry their drift into the next one.
    cannon->rb->velocity = Vector3(0.0f);
    if (c.finger) driver().input().pointerUp(7, {500.0f, 1500.0f});
    driver().step(2);
  }
}

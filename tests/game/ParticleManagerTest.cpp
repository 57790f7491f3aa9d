/*
 * Checks which objects with a ParticleManager get removed, and in which frame. SetUp lets one
 * scene object age, then makes five copies that start together; the tests step the clock and ask
 * which recorded ids are still alive. Removal depends on the exact name, "(Clone)" included, and
 * on more than 2 s of scaled time since the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "platform/time/Time.h"
#include "screen/ParticleManager.h"

using namespace platform;
using namespace menus_test;

namespace {

// Quarter-second frames add up exactly, so "exactly 2 s old" is a frame of its own.
struct Effects : ::testing::Test {
  HeadlessDriver driver{EngineSettings{}, 0.25f};
  // Ids rather than pointers, so an object already removed can still be asked about. The order of
  // creation is also the order the expected lists must have.
  std::vector<std::pair<std::string, ObjectId>> made;

  void SetUp() override {
    driver.registerScene("Fixture", [](Engine& e) {
      // A template placed in the scene keeps its name without "(Clone)".
      e.CreateObject("Vfx_Muzzle").AddComponent<ParticleManager>();
    });
    driver.loadScene("Fixture");
    made.emplace_back("Vfx_Muzzle", only(driver.engine(), "Vfx_Muzzle").id());
    driver.step(3);
    for (const char* name : {"Vfx_Muzzle", "ScrewSplash", "Vfx_Boom ", "Vfx_Boom", "CanonBullet"}) {
      GameObject& copy =
          Instantiate(MakePrefab(name, [](GameObject& o) { o.AddComponent<ParticleManager>(); }),
                      Vector3(0.0f), kIdentity);
      made.emplace_back(copy.name, copy.id());
    }
    driver.step();  // the copies start: 0 s old
  }
  std::vector<std::string> alive() {
    std::vector<std::string> out;
    for (const auto& [name, id] : made)
      if (driver.engine().isAlive(id)) out.push_back(name);
    return out;
  }
};

const std::vector<std::string> kAll{"Vfx_Muzzle",       "Vfx_Muzzle(Clone)", "ScrewSplash(Clone)",
                                    "Vfx_Boom (Clone)", "Vfx_Boom(Clone)",   "CanonBullet(Clone)"};
const std::vector<std::string> kNeverRemoved{"Vfx_Muzzle", "Vfx_Boom(Clone)", "CanonBullet(Clone)"};

}  // namespace

TEST_F(Effects, TheThreeEffectCopiesGoInTheFirstFrameAfterTwoSeconds) {
  // Eight frames of 0.25 s give an age of 2.0 s, which is not past the limit; the ninth gives 2.25
  // s.
  driver.step(8);
  EXPECT_FLOAT_EQ(
      Time::time() - only(driver.engine(), "ScrewSplash(Clone)").GetComponent<ParticleManager>()->time1,
      2.0f);
  EXPECT_EQ(alive(), kAll) << "exactly 2 s old survives the frame";
  driver.step();
  EXPECT_EQ(alive(), kNeverRemoved);
  driver.step(40);
  EXPECT_EQ(alive(), kNeverRemoved) << "other names are never removed, the spaceless explosion among them";
}

TEST_F(Effects, NothingExpiresWhilePaused) {
  // One second before the pause and one after make exactly 2 s, so the single frame after that is
  // the one that removes the copies.
  driver.step(4);
  Time::setTimeScale(0.0f);
  driver.step(100);
  EXPECT_EQ(alive(), kAll);
  Time::setTimeScale(1.0f);
  driver.step(4);
  EXPECT_EQ(alive(), kAll) << "paused time does not count";
  driver.step();
  EXPECT_EQ(alive(), kNeverRemoved);
}

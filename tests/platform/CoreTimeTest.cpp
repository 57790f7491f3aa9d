/*
 * Checks repeating calls, the fixed step, time scale and the cap on frame time, using simulated
 * time only. A Clock component counts its hooks and notes when its repeating call fires, while the
 * driver advances in frames of a set length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

class Clock : public Component {
 public:
  int updates = 0;
  int fixedUpdates = 0;
  float deltaSum = 0.0f;
  // Negative until FixedUpdate has run, so it cannot pass for a real step.
  float fixedDelta = -1.0f;
  std::vector<float> fireTimes;
  float first = 2.0f;
  float every = 1.0f;
  void Start() override {
    InvokeRepeating([this] { fireTimes.push_back(Time::time()); }, first, every);
  }
  void Update() override {
    ++updates;
    deltaSum += Time::deltaTime();
  }
  void FixedUpdate() override {
    ++fixedUpdates;
    // Inside FixedUpdate, deltaTime gives the fixed step and not the frame's length.
    fixedDelta = Time::deltaTime();
  }
};

struct TimeFixture : ::testing::Test {
  // Frames of 0.01 s: a call may come up to one frame late, hence the 0.011 tolerances.
  HeadlessDriver driver{EngineSettings{}, 0.01f};
  Ref<Clock> clock;
  void SetUp() override {
    driver.registerScene("S", [this](Engine& e) { clock = e.CreateObject("Clock").AddComponent<Clock>(); });
    driver.loadScene("S");
  }
};

}  // namespace

TEST_F(TimeFixture, InvokeRepeatingFiresAtFirstThenEveryInterval) {
  driver.stepSeconds(4.5f);
  // 4.5 s covers 2, 3 and 4; the next call would be at 5.
  ASSERT_EQ(clock->fireTimes.size(), 3u);
  EXPECT_NEAR(clock->fireTimes[0], 2.0f, 0.011f);
  EXPECT_NEAR(clock->fireTimes[1], 3.0f, 0.011f);
  EXPECT_NEAR(clock->fireTimes[2], 4.0f, 0.011f);
  EXPECT_GE(clock->fireTimes[0], 2.0f - 1e-4f) << "never early";
}

TEST_F(TimeFixture, FixedStepIsTwoHundredthsAndRunsBySimulatedTime) {
  driver.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(clock->fixedDelta, 0.02f);
  // 1 s / 0.02 s = 50, with one either way for the boundary.
  EXPECT_NEAR(clock->fixedUpdates, 50, 1);
}

TEST_F(TimeFixture, TimeScaleZeroStopsEverythingAndOneResumes) {
  driver.stepSeconds(1.0f);
  const float timeBefore = Time::time();
  const int fixedBefore = clock->fixedUpdates;
  const float deltaBefore = clock->deltaSum;
  Time::setTimeScale(0.0f);
  driver.stepSeconds(5.0f);
  EXPECT_EQ(Time::time(), timeBefore);
  EXPECT_EQ(clock->fixedUpdates, fixedBefore);
  EXPECT_EQ(clock->deltaSum, deltaBefore);
  EXPECT_TRUE(clock->fireTimes.empty());
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f) << "real time still moves";
  Time::setTimeScale(1.0f);
  driver.stepSeconds(1.5f);
  // Scaled time is now about 1 + 0 + 1.5 = 2.5 s, past the first call at 2 but short of 3.
  EXPECT_EQ(clock->fireTimes.size(), 1u);
  EXPECT_GT(clock->fixedUpdates, fixedBefore);
}

TEST(Time, DeltaTimeIsCappedAtAThirdOfASecond) {
  // Each frame lasts 2 s, far above the cap, which limits deltaTime but not the unscaled value.
  HeadlessDriver driver(EngineSettings{}, 2.0f);
  driver.registerScene("S", [](Engine&) {});
  driver.loadScene("S");
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

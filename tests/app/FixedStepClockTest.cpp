#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/frame/FixedStepClock.h"

namespace {

// Presents `seconds` of real time at `rate` per second and returns the game frames stepped.
long long framesAt(double rate, double seconds, double jitter = 0.0) {
  FixedStepClock clock;
  long long frames = 0;
  const auto presents = static_cast<long long>(std::llround(seconds * rate));
  for (long long i = 0; i < presents; ++i) {
    // Alternating early and late presents that even out, as a compositor's do.
    const double wobble = (i % 2 == 0 ? jitter : -jitter);
    const int due = clock.advance(1.0 / rate + wobble);
    EXPECT_GE(due, 0);
    EXPECT_LE(due, clock.maxFramesPerAdvance());
    frames += due;
  }
  return frames;
}

}  // namespace

TEST(FixedStepClock, SixtyGameFramesASecondAtEveryDisplayRate) {
  const double rates[] = {30.0, 50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 165.0, 240.0, 360.0};
  for (const double rate : rates) {
    const long long frames = framesAt(rate, 100.0);
    // One frame of slack allows for a last step that rounding puts just before or after the end of
    // the run.
    EXPECT_NEAR(static_cast<double>(frames), 6000.0, 1.0) << rate << " Hz";
  }
}

TEST(FixedStepClock, ASixtyHertzDisplayStepsOneFrameEachPresentDespiteJitter) {
  FixedStepClock clock;
  for (int i = 0; i < 600; ++i) {
    // The long span comes first: its spare 0.2 ms makes up for the short span that follows, so
    // each pair still totals two steps.
    const double wobble = (i % 2 == 0 ? 0.0002 : -0.0002);
    ASSERT_EQ(clock.advance(1.0 / 60.0 + wobble), 1) << "present " << i;
  }
  EXPECT_NEAR(static_cast<double>(framesAt(60.0, 100.0, 0.0002)), 6000.0, 1.0);
}

TEST(FixedStepClock, FastDisplaysStepSomePresentsAndNotOthers) {
  FixedStepClock clock;
  int stepped = 0;
  int none = 0;
  for (int i = 0; i < 144; ++i) {
    const int due = clock.advance(1.0 / 144.0);
    // A present lasts 1/144 s, less than one 1/60 s step, so two frames can never be due at once.
    // The 144 presents make one second: 60 with a frame and 84 without.
    ASSERT_LE(due, 1);
    (due == 1 ? stepped : none)++;
  }
  EXPECT_NEAR(stepped, 60, 1);
  EXPECT_NEAR(none, 84, 1);
}

TEST(FixedStepClock, AStallCatchesUpAFewFramesAndLetsTheRestGo) {
  FixedStepClock clock;
  // Five seconds hold 300 steps, so the cap alone decides this result.
  EXPECT_EQ(clock.advance(5.0), FixedStepClock::kMaxFramesPerAdvance);
  EXPECT_EQ(clock.advance(1.0 / 60.0), 1) << "nothing of the stall is still owed";
  // This also needs the default cap to be at least 3.
  EXPECT_EQ(clock.advance(3.0 / 60.0), 3) << "a short hitch is made up in full";
  FixedStepClock two(1.0 / 60.0, 2);
  EXPECT_EQ(two.advance(0.5), 2);
}

TEST(FixedStepClock, TimeThatIsNoTimeStepsNothing) {
  FixedStepClock clock;
  EXPECT_EQ(clock.advance(0.0), 0);
  EXPECT_EQ(clock.advance(-1.0), 0);
  EXPECT_EQ(clock.advance(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(clock.advance(std::numeric_limits<double>::infinity()), FixedStepClock::kMaxFramesPerAdvance);
  // Half a step stays in the clock, leaving the other half to wait for. It also shows that the
  // infinite span before it left nothing owed.
  EXPECT_EQ(clock.advance(1.0 / 120.0), 0);
  EXPECT_NEAR(clock.untilNextFrame(), 1.0 / 120.0, 1e-9);
  // Drops the stored half step, so two more halves are needed before a frame is due.
  clock.reset();
  EXPECT_NEAR(clock.untilNextFrame(), 1.0 / 60.0, 1e-9);
  EXPECT_EQ(clock.advance(1.0 / 120.0), 0);
  EXPECT_EQ(clock.advance(1.0 / 120.0), 1);
}

TEST(FixedStepClock, NonsenseSettingsFallBackToWorkingOnes) {
  // A zero step falls back to kStep, but a zero cap becomes 1 and not the default cap.
  const FixedStepClock clock(0.0, 0);
  EXPECT_DOUBLE_EQ(clock.step(), FixedStepClock::kStep);
  EXPECT_EQ(clock.maxFramesPerAdvance(), 1);
}

// One present's worth of real time, in steps, and the frames it steps on a fresh clock: a present up to
// 2 % of a step early counts as on time, an earlier one waits, and a stall steps at most four frames
// (a fifteenth of a second of game time), however long it was.
TEST(FixedStepClock, SnapsOnlyNearWholeStepsAndCatchesUpFourFramesAtMost) {
  struct Case {
    double steps;
    int frames;
  };
  const Case cases[] = {
      {0.5, 0}, {0.9, 0}, {0.97, 0}, {0.985, 1}, {1.0, 1}, {1.5, 1}, {1.9, 1}, {1.99, 2},
      {3.0, 3}, {3.9, 3}, {3.99, 4}, {4.0, 4},   {4.5, 4}, {5.0, 4}, {6.0, 4}, {600.0, 4},
  };
  for (const Case& c : cases) {
    FixedStepClock clock;
    EXPECT_EQ(clock.advance(c.steps * FixedStepClock::kStep), c.frames) << c.steps << " steps";
  }
  FixedStepClock clock;
  ASSERT_EQ(clock.advance(5.0 * FixedStepClock::kStep), 4);
  EXPECT_EQ(clock.advance(0.5 * FixedStepClock::kStep), 0) << "the time past the cap was let go";
}

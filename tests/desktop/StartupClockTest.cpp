/*
 * Checks the start-up timing and the text of its report. The first two tests pass in invented time
 * points, so their figures are exact on any machine; only the last one reads the real clock.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "app/desktop/StartupClock.h"

namespace {

using std::chrono::microseconds;

TEST(StartupClock, EachStretchRunsFromTheMarkBeforeAndTheTotalFromTheLaunch) {
  const StartupClock::Clock::time_point launch{std::chrono::seconds(100)};
  StartupClock clock(launch);
  clock.mark("window", launch + microseconds(45'140));
  clock.mark("renderer", launch + microseconds(52'200));
  clock.mark("first frame", launch + microseconds(68'950));
  EXPECT_DOUBLE_EQ(clock.total(), 68.95);
  // The stretches are 45.14, 52.20 - 45.14 = 7.06 and 68.95 - 52.20 = 16.75 ms, each rounded to
  // one decimal after the subtraction.
  EXPECT_EQ(clock.report("first frame shown"),
            "start-up: first frame shown 69.0 ms after launch (window 45.1 ms, renderer 7.1 ms, first frame "
            "16.8 ms)");
}

TEST(StartupClock, WithoutMarksTheReportSaysNothingHappenedYet) {
  const StartupClock::Clock::time_point launch{std::chrono::seconds(7)};
  const StartupClock clock(launch);
  EXPECT_EQ(clock.total(), 0.0);
  EXPECT_EQ(clock.report("first frame shown"), "start-up: first frame shown 0.0 ms after launch");
}

TEST(StartupClock, TheLaunchIsTheFirstMomentAskedFor) {
  const auto first = StartupClock::Launch();
  EXPECT_EQ(StartupClock::Launch(), first);
  EXPECT_LE(first, StartupClock::Clock::now());
}

}  // namespace

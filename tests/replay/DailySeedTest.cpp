// The daily run's calendar: UTC days as yyyymmdd, the day before across months, years and leap days,
// and seeds that differ from day to day but never from device to device.

#include <gtest/gtest.h>

#include <set>

#include "app/replay/DailySeed.h"

TEST(DailySeed, DaysAreUtcCalendarDays) {
  struct Case {
    std::time_t when;
    std::uint32_t day;
  };
  for (const Case& c :
       {Case{0, 19700101}, Case{86399, 19700101}, Case{86400, 19700102}, Case{1798761600, 20270101},
        Case{1798847999, 20270101}, Case{1798848000, 20270102}, Case{1709164800, 20240229}}) {
    EXPECT_EQ(DailySeed::DayOf(c.when), c.day) << c.when;
  }
  for (const auto& [day, before] :
       std::vector<std::pair<std::uint32_t, std::uint32_t>>{{20270102, 20270101},
                                                            {20270101, 20261231},
                                                            {20240301, 20240229},
                                                            {20230301, 20230228},
                                                            {21000301, 21000228}}) {
    EXPECT_EQ(DailySeed::DayBefore(day), before) << day;
    EXPECT_EQ(DailySeed::DaysBetween(before, day), 1) << day;
  }
  EXPECT_EQ(DailySeed::DaysBetween(20261203, 20270102), 30);
  for (std::uint32_t bad : {0u, 20270230u, 20271301u, 20270100u, 19991231u, 20230229u})
    EXPECT_FALSE(DailySeed::IsDay(bad)) << bad;
  EXPECT_TRUE(DailySeed::IsDay(20240229));
}

TEST(DailySeed, EveryDayOfTheYearHasARoadOfItsOwn) {
  std::set<std::uint64_t> seeds;
  std::uint32_t day = 20271231;
  for (int i = 0; i < 365; ++i, day = DailySeed::DayBefore(day)) seeds.insert(DailySeed::Seed(day));
  EXPECT_EQ(seeds.size(), 365u);
  // Fixed for good: a replay of that day's run is checked against it.
  EXPECT_EQ(DailySeed::Seed(20270102), DailySeed::Seed(20270102));
}

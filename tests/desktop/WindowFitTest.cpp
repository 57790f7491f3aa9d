#include "app/desktop/WindowFit.h"

#include <gtest/gtest.h>

using desktop::WindowFit;
using desktop::WindowPlace;

namespace {

struct FitCase {
  const char* display;
  int x, y, width, height;  // the usable area
  WindowPlace expected;
};

}  // namespace

TEST(WindowFit, TheDefaultWindowIsUprightFitsTheUsableAreaWithRoomForItsTitleBar) {
  const FitCase cases[] = {
      // A laptop with a panel at the top: the window stays below it, its title bar on screen.
      {"1366x768 laptop", 0, 27, 1366, 741, {495, 64, 375, 667}},
      {"1920x1080 monitor", 0, 0, 1920, 1040, {696, 52, 527, 936}},
      {"2560x1440 monitor", 0, 0, 2560, 1400, {925, 70, 709, 1260}},
      {"1080x1920 upright", 0, 0, 1080, 1880, {64, 94, 952, 1692}},
      // Narrower than a phone: the width is what limits, with the same margin.
      {"a narrow strip", 0, 0, 600, 1600, {30, 320, 540, 960}},
      // The second monitor of a pair: the place is on that monitor.
      {"second monitor", 1920, 0, 1280, 1024, {2301, 51, 518, 922}},
      // Smaller than the smallest window: the minimum size, from the area's corner.
      {"tiny", 0, 0, 300, 400, {15, 0, 270, 480}},
  };
  for (const FitCase& c : cases) {
    const WindowPlace p = WindowFit::DefaultPlace(c.x, c.y, c.width, c.height);
    SCOPED_TRACE(c.display);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_GE(p.width, WindowFit::kMinimumWidth);
    EXPECT_GE(p.height, WindowFit::kMinimumHeight);
    if (c.height >= WindowFit::kMinimumHeight) {
      EXPECT_GE(p.y, c.y) << "the title bar is not above the usable area";
      EXPECT_LE(p.y + p.height, c.y + c.height);
      EXPECT_NEAR(static_cast<double>(p.width) / p.height, 9.0 / 16.0, 0.005) << "upright like a phone";
    }
  }
}

/*
 * Pins down the pixel arithmetic that fits an upright picture into a surface of another shape. The
 * tests cover the rectangle chosen for a surface, the mapping of pointers from surface to frame
 * coordinates, and the fitting of a picture of another size inside a given frame. Most expected
 * values are worked out by hand, so they also fix the rounding.
 */
#include <gtest/gtest.h>

#include "app/frame/PortraitFrame.h"

namespace {

struct FrameCase {
  int width;
  int height;
  PixelRect expected;
};

}  // namespace

// Sizes round to the nearest pixel and margins round down. For 1920x1080 the width is 1080 * 9 /
// 16 = 607.5, so 608, and the left bar is (1920 - 608) / 2 = 656. For 400x1200 the height is 400 *
// 20 / 9 = 888.9, so 889, and the bar above is 311 / 2 = 155.
TEST(PortraitFrame, FitsEveryShapeOfSurface) {
  const FrameCase cases[] = {
      // Phone shapes fill the surface.
      {540, 960, {0, 0, 540, 960}},
      {1080, 1920, {0, 0, 1080, 1920}},
      {1080, 2400, {0, 0, 1080, 2400}},
      {1080, 2160, {0, 0, 1080, 2160}},
      // Wider than 16:9 upright: bars left and right, full height.
      {1920, 1080, {656, 0, 608, 1080}},
      {1366, 768, {467, 0, 432, 768}},
      {320, 480, {25, 0, 270, 480}},
      {1000, 1000, {218, 0, 563, 1000}},
      // Taller than 20:9: bars above and below, full width.
      {400, 1200, {0, 155, 400, 889}},
      {1, 1000, {0, 499, 1, 2}},
      {1000, 1, {499, 0, 1, 1}},
  };
  for (const FrameCase& c : cases) {
    const PortraitFrame frame(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(frame.rect(), c.expected);
    EXPECT_EQ(frame.width(), c.expected.width);
    EXPECT_EQ(frame.height(), c.expected.height);
    const double aspect = static_cast<double>(frame.width()) / frame.height();
    if (c.width > 10 && c.height > 10) {
      // Whole pixels cannot hit the ratio exactly: 608 / 1080 is 0.5630 against 0.5625. One pixel
      // of width shifts it by 1 / height, which is the slack given.
      EXPECT_LE(aspect, PortraitFrame::kWidestAspect + 1.0 / frame.height());
      EXPECT_GE(aspect, PortraitFrame::kNarrowestAspect - 1.0 / frame.height());
    }
    EXPECT_LE(frame.rect().x + frame.width(), c.width);
    EXPECT_LE(frame.rect().y + frame.height(), c.height);
  }
}

TEST(PortraitFrame, SurfaceWithoutAreaKeepsThePreviousFrame) {
  PortraitFrame frame(1920, 1080);
  // Either side being zero or negative makes the resize a no-op, so the drawable size stays at
  // 1920 too.
  frame.resize(0, 1080);
  frame.resize(800, -3);
  EXPECT_EQ(frame.rect(), (PixelRect{656, 0, 608, 1080}));
  EXPECT_EQ(frame.drawableWidth(), 1920);
  EXPECT_EQ(PortraitFrame().width(), 0);
}

TEST(PortraitFrame, PointersMapIntoTheFrameAndBarsTakeNone) {
  const PortraitFrame frame(1920, 1080);  // frame x 656..1264
  const auto inside = frame.toFrame(700.0f, 50.0f);
  ASSERT_TRUE(inside.has_value());
  EXPECT_FLOAT_EQ(inside->x, 44.0f);
  EXPECT_FLOAT_EQ(inside->y, 50.0f);
  const auto corner = frame.toFrame(656.0f, 0.0f);
  ASSERT_TRUE(corner.has_value());
  EXPECT_FLOAT_EQ(corner->x, 0.0f);

  // The frame includes its left edge and excludes its right one: x = 656 was inside above, while
  // 655.9 and 1264 (656 + 608) are on a bar. The last two points lie above and below the surface
  // and count as bar as well.
  const std::pair<float, float> bars[] = {{0.0f, 500.0f},     {655.9f, 500.0f}, {1264.0f, 10.0f},
                                          {1919.0f, 1079.0f}, {700.0f, -1.0f},  {700.0f, 1080.0f}};
  for (const auto& [x, y] : bars) {
    EXPECT_TRUE(frame.onBar(x, y)) << x << "," << y;
    EXPECT_FALSE(frame.toFrame(x, y).has_value()) << x << "," << y;
  }
  EXPECT_FALSE(frame.onBar(1263.5f, 1079.5f));

  const PortraitFrame tall(400, 1200);  // frame y 155..1044
  EXPECT_TRUE(tall.onBar(200.0f, 100.0f));
  const auto mid = tall.toFrame(200.0f, 600.0f);
  ASSERT_TRUE(mid.has_value());
  // 600 less the 155 pixels of the upper bar.
  EXPECT_FLOAT_EQ(mid->y, 445.0f);
}

TEST(PortraitFrame, HeldPointerOnABarIsHeldToTheFramesEdge) {
  const PortraitFrame frame(1920, 1080);
  const PixelPoint left = frame.clampToFrame(10.0f, 500.0f);
  EXPECT_FLOAT_EQ(left.x, 0.0f);
  EXPECT_FLOAT_EQ(left.y, 500.0f);
  const PixelPoint right = frame.clampToFrame(1900.0f, 2000.0f);
  // The clamp reaches the full width of 608, one step past what toFrame returns, since x = 1264 is
  // already on a bar there.
  EXPECT_FLOAT_EQ(right.x, 608.0f);
  EXPECT_FLOAT_EQ(right.y, 1080.0f);
  const PixelPoint inside = frame.clampToFrame(1000.0f, 20.0f);
  EXPECT_FLOAT_EQ(inside.x, 344.0f);
}

TEST(PortraitFrame, APictureOfAnotherScreenIsShownWholeAndCentred) {
  struct Case {
    PixelRect within;
    int width;
    int height;
    PixelRect shown;
  };
  // Results include the frame's own offset. In the fifth case 390 * 1280 / 720 = 693.3 gives a
  // height of 693, and y is 20 + (844 - 693) / 2 = 95 after rounding down.
  const Case cases[] = {
      // The same shape at another size takes the whole frame, bars or no bars round it.
      {{0, 0, 540, 960}, 1080, 1920, {0, 0, 540, 960}},
      {{656, 0, 608, 1080}, 1080, 1920, {656, 0, 608, 1080}},
      // A 9:16 replay in a 9:20 frame: bars above and below; a 9:20 one in a 9:16 frame: at the sides.
      {{0, 0, 1080, 2400}, 1080, 1920, {0, 240, 1080, 1920}},
      {{0, 0, 1080, 1920}, 1080, 2400, {108, 0, 864, 1920}},
      {{10, 20, 390, 844}, 720, 1280, {10, 95, 390, 693}},
      // Nothing to fit: the frame as it is.
      {{0, 0, 540, 960}, 0, 1920, {0, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PortraitFrame::Fit(c.within, c.width, c.height), c.shown)
        << c.width << "x" << c.height << " in " << c.within.width << "x" << c.within.height;
  }
}

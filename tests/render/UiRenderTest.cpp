/*
 * Draws whole UI frames with the renderer and checks the pixels that come back, so geometry, draw
 * order, textures and the up direction are tested together. Each test fills the ui list of a frame
 * from uiFrame, calls draw with an image size, then probes single pixels or gathers statistics on
 * those of one colour. Items mostly use pure primaries, so a probe tells which of them is on top.
 * Image and UI coordinates agree, with the origin at the top left. A region's end is exclusive,
 * while the minimum and maximum in ColorStats are pixels that matched.
 */
#include <string>

#include <gtest/gtest.h>

#include "GlHarness.h"
#include "PixelTools.h"
#include "render/Frame.h"

namespace render_test {
namespace {

using render::Frame;
using render::Image;

class UiRenderTest : public GlTest {};

// A frame without cameras is black under the UI.
Frame uiFrame() {
  return Frame{};
}

// For white text on black: edge pixels that are less than about half covered do not count as ink.
ColorStats litPixels(const Image& image) {
  return statsWhere(image, [](glm::u8vec4 p) { return p.r > 128; });
}

TEST_F(UiRenderTest, TextPixelsLandInsideTheirRectOnTheAlignedSide) {
  const glm::vec4 rect{20, 30, 300, 60};
  for (render::Align align : {render::Align::Left, render::Align::Center, render::Align::Right}) {
    Frame frame = uiFrame();
    render::UiText text;
    text.text = "HELLO";
    text.rect = rect;
    text.pixelSize = 40;
    text.color = {1, 1, 1, 1};
    text.align = align;
    frame.ui.add(text);
    const Image image = draw(frame, 340, 120);
    const ColorStats lit = litPixels(image);
    ASSERT_GT(lit.count, 300) << "no text drawn";
    // The rect spans 20 to 320 across and 30 to 90 down, so its middle is (170, 60). The aligned
    // side gets 6 pixels of slack because glyphs need not touch the edge of their advance.
    EXPECT_GE(lit.minX, 20);
    EXPECT_LE(lit.maxX, 320);
    EXPECT_GE(lit.minY, 30);
    EXPECT_LE(lit.maxY, 90);
    EXPECT_NEAR((lit.minY + lit.maxY) / 2.0, 60.0, 6.0) << "text is centred vertically";
    if (align == render::Align::Left) {
      EXPECT_LE(lit.minX, 26);
    } else if (align == render::Align::Right) {
      EXPECT_GE(lit.maxX, 314);
    } else {
      EXPECT_NEAR((lit.minX + lit.maxX) / 2.0, 170.0, 4.0);
    }
  }
}

TEST_F(UiRenderTest, LaterItemsDrawOverEarlierOnes) {
  Frame frame = uiFrame();
  render::UiRect under;
  under.rect = {10, 10, 100, 100};
  under.color = {1, 0, 0, 1};
  frame.ui.add(under);
  render::UiText label;
  label.text = "XXXX";
  label.rect = under.rect;
  label.pixelSize = 40;
  label.color = {0, 0, 1, 1};
  frame.ui.add(label);
  render::UiRect over;
  // Covers x from 60 to 110, the right half of both the red rect and the text.
  over.rect = {60, 10, 50, 100};
  over.color = {0, 1, 0, 1};
  frame.ui.add(over);
  const Image image = draw(frame, 120, 120);
  EXPECT_GT(statsOf(image, kBlue, 2).count, 50) << "text over the red rect";
  // Looks for any clear trace of blue rather than pure blue, so half-covered glyph edges showing
  // through would be caught too.
  EXPECT_EQ(statsWhere(
                image, [](glm::u8vec4 p) { return p.b > 100; }, 60, 0, 120, 120)
                .count,
            0)
      << "the green rect covers the text's right half";
  EXPECT_TRUE(near(image.pixel(12, 12), kRed));
  EXPECT_TRUE(near(image.pixel(100, 60), kGreen));
  // Just right of both rects, which end at x = 110.
  EXPECT_TRUE(near(image.pixel(115, 60), kBlack));
}

TEST_F(UiRenderTest, HorizontalAndVerticalBarsFillTheirShare) {
  Frame frame = uiFrame();
  render::UiBar bar;
  bar.rect = {0, 0, 200, 20};
  bar.fill = 0.25f;
  bar.color = {0, 1, 0, 1};
  bar.background = {1, 0, 0, 1};
  frame.ui.add(bar);
  // The bar is reused for a second item; the first keeps the position and direction it had when it
  // was added.
  bar.rect = {0, 30, 200, 20};
  bar.reverse = true;
  frame.ui.add(bar);
  render::UiBar column;
  column.rect = {0, 60, 20, 100};
  column.mode = render::BarFill::Vertical;
  column.fill = 0.3f;
  column.color = {0, 0, 1, 1};
  frame.ui.add(column);
  const Image image = draw(frame, 200, 200);
  const ColorStats green = statsIn(image, kGreen, 0, 0, 200, 20);
  // A quarter of 200 is 50 columns, each 20 pixels high. The count is exact, so the edge at x = 50
  // must be sharp, with no blended column.
  EXPECT_EQ(green.count, 50 * 20);
  EXPECT_EQ(green.minX, 0);
  EXPECT_EQ(statsIn(image, kRed, 0, 0, 200, 20).count, 150 * 20);
  // The fill takes the last 50 columns, 150 to 199.
  EXPECT_EQ(statsIn(image, kGreen, 0, 30, 200, 50).minX, 150) << "a reversed bar fills from the right";
  const ColorStats blue = statsOf(image, kBlue);
  // 0.3 * 100 = 30 rows. The column ends at y = 60 + 100 = 160, so the fill covers rows 130 to
  // 159.
  EXPECT_EQ(blue.height(), 30);
  EXPECT_EQ(blue.maxY, 159) << "a vertical bar fills from the bottom";
}

TEST_F(UiRenderTest, RadialBarFillsClockwiseFromTheTop) {
  for (bool reverse : {false, true}) {
    Frame frame = uiFrame();
    render::UiBar dial;
    dial.rect = {50, 50, 100, 100};
    dial.mode = render::BarFill::Radial360;
    dial.fill = 0.5f;
    dial.reverse = reverse;
    dial.color = {0, 1, 0, 1};
    dial.background = {1, 0, 0, 1};
    frame.ui.add(dial);
    const Image image = draw(frame, 200, 200);
    // Reversing mirrors the half fill, so the two sides swap colours.
    const glm::vec3 right = reverse ? kRed : kGreen;
    const glm::vec3 left = reverse ? kGreen : kRed;
    EXPECT_TRUE(near(image.pixel(130, 100), right));
    EXPECT_TRUE(near(image.pixel(70, 100), left));
    // Three pixels to either side of the vertical through the centre, near the top: the colours
    // must change right there.
    EXPECT_TRUE(near(image.pixel(103, 60), right)) << "the fill starts at the top";
    EXPECT_TRUE(near(image.pixel(97, 60), left));
    // The dial is a circle of radius 50 around (100, 100), and this corner lies about 64 from its
    // centre.
    EXPECT_TRUE(near(image.pixel(55, 55), kBlack)) << "the corner is outside the dial";
  }
  Frame frame = uiFrame();
  render::UiBar quarter;
  quarter.rect = {0, 0, 200, 200};
  quarter.mode = render::BarFill::Radial360;
  quarter.fill = 0.25f;
  quarter.color = {0, 1, 0, 1};
  frame.ui.add(quarter);
  const ColorStats q = statsOf(draw(frame, 200, 200), kGreen);
  // The centre is (100, 100); one pixel of slack is left for the edge that runs through it.
  EXPECT_GE(q.minX, 99);
  EXPECT_LE(q.maxY, 100) << "a quarter fill is the top-right quadrant";
}

TEST_F(UiRenderTest, PressedButtonsShowTheirPressedColour) {
  for (bool pressed : {false, true}) {
    Frame frame = uiFrame();
    render::UiButton button;
    button.rect = {10, 10, 120, 60};
    button.color = {0, 0, 1, 1};
    button.pressedColor = {1, 0, 0, 1};
    button.pressed = pressed;
    button.label = "OK";
    button.labelColor = {1, 1, 1, 1};
    frame.ui.add(button);
    const Image image = draw(frame, 140, 80);
    // A point 4 pixels in from the corner, clear of the label, shows the button's own colour.
    EXPECT_TRUE(near(image.pixel(14, 14), pressed ? kRed : kBlue));
    EXPECT_GT(statsOf(image, kWhite, 10).count, 40) << "the label is drawn on the button";
  }
}

TEST_F(UiRenderTest, TexturedRectShowsTheImageTopRowFirst) {
  // Four bytes per texel, red, green, blue and alpha, with the rows given from the top down.
  const std::uint8_t pixels[] = {255, 0, 0,   255, 0,   255, 0,   255,  // top row: red, green
                                 0,   0, 255, 255, 255, 255, 255, 255};
  const render::TextureId texture = renderer().createTexture(2, 2, pixels, false);
  ASSERT_NE(texture, 0u);
  Frame frame = uiFrame();
  render::UiRect rect;
  rect.rect = {0, 0, 100, 100};
  rect.texture = texture;
  frame.ui.add(rect);
  render::UiRect tinted = rect;
  tinted.rect = {100, 0, 100, 100};
  tinted.color = {0, 1, 1, 1};
  frame.ui.add(tinted);
  render::UiRect unknown;
  unknown.rect = {0, 100, 50, 50};
  unknown.texture = 999;
  unknown.color = {1, 1, 0, 1};
  frame.ui.add(unknown);
  const Image image = draw(frame, 200, 200);
  // The image has been read back by now, so the texture can go before the checks.
  renderer().destroyTexture(texture);
  // Each texel covers 50 x 50 pixels. The probes sit at texel centres, where blending with
  // neighbouring texels would not alter the colour.
  EXPECT_TRUE(near(image.pixel(25, 25), kRed));
  EXPECT_TRUE(near(image.pixel(75, 25), kGreen));
  EXPECT_TRUE(near(image.pixel(25, 75), kBlue));
  EXPECT_TRUE(near(image.pixel(75, 75), kWhite));
  EXPECT_TRUE(near(image.pixel(175, 75), {0, 1, 1})) << "colour multiplies the texture";
  // The red texel times the tint (0, 1, 1) leaves nothing.
  EXPECT_TRUE(near(image.pixel(125, 25), kBlack));
  EXPECT_TRUE(near(image.pixel(25, 125), {1, 1, 0})) << "an unknown texture draws as plain colour";
}

TEST_F(UiRenderTest, JoystickKnobFollowsTheAxesWithUpOnTop) {
  Frame frame = uiFrame();
  render::UiJoystick stick;
  stick.center = {100, 100};
  stick.baseRadius = 60;
  stick.knobRadius = 15;
  stick.axes = {0, 1};
  stick.baseColor = {0, 0, 1, 1};
  stick.knobColor = {1, 0, 0, 1};
  frame.ui.add(stick);
  const ColorStats knob = statsOf(draw(frame, 200, 200), kRed);
  // A full disc of radius 15 has about 707 pixels; the lower limit leaves room for blended or
  // shaded ones.
  ASSERT_GT(knob.count, 500);
  EXPECT_NEAR(knob.centerX(), 100.0, 1.0);
  // Positive y pushes up while image y grows downwards: 100 - 1 * 60 = 40.
  EXPECT_NEAR(knob.centerY(), 40.0, 1.0);
}

TEST_F(UiRenderTest, AJoystickIsDrawnAsAStickWhoseShaftShowsTheWayItIsPushed) {
  Frame frame = uiFrame();
  render::UiJoystick stick;
  stick.center = {100, 100};
  stick.baseRadius = 80;
  stick.knobRadius = 24;
  stick.baseColor = {0, 0, 1, 1};
  stick.knobColor = {1, 0, 0, 1};
  // No field of the joystick sets this colour, so the test repeats the renderer's own and has to
  // change along with it.
  const glm::vec3 shaft{0.12f, 0.13f, 0.16f};
  stick.axes = {0.75f, 0};  // pushed right: the knob at x = 160
  frame.ui.add(stick);
  const Image pushed = draw(frame, 200, 200);
  EXPECT_TRUE(near(pushed.pixel(160, 100), kRed)) << "the knob";
  // The knob has radius 24 around x = 160 and so begins at 136; x = 120 is still bare shaft.
  EXPECT_TRUE(near(pushed.pixel(120, 100), shaft)) << "the shaft between the socket and the knob";
  EXPECT_TRUE(near(pushed.pixel(100, 100), shaft)) << "the socket";
  EXPECT_TRUE(near(pushed.pixel(70, 100), kBlue)) << "no shaft on the other side";
  EXPECT_TRUE(near(pushed.pixel(100, 65), kBlue)) << "nor across";
  // Probes along the vertical through the centre, by distance from it: the rim at 78 of 80, the
  // marks at 64, plain base at 54 and nothing at 88.
  EXPECT_TRUE(near(pushed.pixel(100, 22), kWhite, 20)) << "a light rim on a dark base";
  EXPECT_TRUE(near(pushed.pixel(100, 36), kWhite, 20)) << "a mark for up inside the rim";
  EXPECT_TRUE(near(pushed.pixel(100, 164), kWhite, 20)) << "and one for down";
  EXPECT_TRUE(near(pushed.pixel(100, 46), kBlue)) << "the base between them";
  EXPECT_TRUE(near(pushed.pixel(100, 12), kBlack)) << "nothing outside the base";

  // Otherwise the pushed stick would be drawn as well, beneath the idle one.
  frame.ui.clear();
  stick.axes = {0, 0};
  frame.ui.add(stick);
  const Image idle = draw(frame, 200, 200);
  EXPECT_TRUE(near(idle.pixel(100, 100), kRed)) << "at rest the knob hides the shaft";
  // 40 from the centre, past the knob's radius of 24, so the base shows where the shaft was
  // before.
  EXPECT_TRUE(near(idle.pixel(140, 100), kBlue));
}

}  // namespace
}  // namespace render_test

/*
 * Checks how a list of UI items turns into coloured triangles and batches, without drawing a
 * pixel. Most fixture tests fill the list, call mesher.build(list) and then read vertices() and
 * batches(), which hold the result of the latest build. A vertex does not say which item it came
 * from, so a test gives the part it cares about a colour of its own and measures it with
 * boxOfColor. The last two tests leave the mesher out and look at the commands UiList stores.
 * Coordinates are pixels with y growing downwards.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "render/UiMesher.h"

namespace {

using render::UiList;
using render::UiMesher;
using render::UiVertex;

// The font is read from the resources folder of the build directory, so it has to be there before
// these tests run.
std::string mesherFontPath() {
  return std::string(CANNON_BUILD_DIR) + "/resources/" + render::FontAtlas::kDefaultFontFile;
}

// Starts inside out so that the first vertex sets all four sides. If nothing matched, vertices
// stays 0 and minX stays above maxX.
struct Box {
  float minX = 1e9f;
  float minY = 1e9f;
  float maxX = -1e9f;
  float maxY = -1e9f;
  int vertices = 0;
};

// Takes only vertices whose packed colour is exactly the one given. Items that share a colour
// merge into one box, so the measured colour must be unique in the list.
Box boxOfColor(const UiMesher& mesher, glm::u8vec4 color) {
  Box b;
  for (const UiVertex& v : mesher.vertices()) {
    if (v.color != color) continue;
    b.minX = std::min(b.minX, v.position.x);
    b.minY = std::min(b.minY, v.position.y);
    b.maxX = std::max(b.maxX, v.position.x);
    b.maxY = std::max(b.maxY, v.position.y);
    ++b.vertices;
  }
  return b;
}

const glm::u8vec4 kGreen{0, 255, 0, 255};
const glm::u8vec4 kRed{255, 0, 0, 255};

class UiMesherTest : public ::testing::Test {
 protected:
  // The font must stay declared before the mesher: members are built in declaration order, and the
  // mesher takes the font in its constructor.
  render::FontAtlas font{mesherFontPath()};
  UiMesher mesher{font};
  UiList list;
};

TEST_F(UiMesherTest, HorizontalBarSplitsAtItsFill) {
  render::UiBar bar;
  bar.rect = {10, 20, 200, 10};
  bar.fill = 0.25f;
  bar.color = {0, 1, 0, 1};
  bar.background = {1, 0, 0, 1};
  list.add(bar);
  mesher.build(list);
  const Box filled = boxOfColor(mesher, kGreen);
  const Box empty = boxOfColor(mesher, kRed);
  // The split lies at 10 + 0.25 * 200 = 60. The rect holds a position and a size, so the right
  // edge is 10 + 200 = 210.
  EXPECT_EQ(filled.minX, 10.0f);
  EXPECT_EQ(filled.maxX, 60.0f);
  EXPECT_EQ(empty.minX, 60.0f);
  EXPECT_EQ(empty.maxX, 210.0f);
  EXPECT_EQ(filled.minY, 20.0f);
  EXPECT_EQ(filled.maxY, 30.0f);
}

TEST_F(UiMesherTest, FillIsClampedAndTransparentPartsAreSkipped) {
  render::UiBar bar;
  bar.rect = {0, 0, 100, 10};
  // Clamped to 1, which leaves the red remainder no width.
  bar.fill = 7.0f;
  bar.color = {0, 1, 0, 1};
  bar.background = {1, 0, 0, 1};
  list.add(bar);
  // Clamped to 0, so only the background could show, and its alpha of 0 drops that as well.
  bar.fill = -1.0f;
  bar.rect = {0, 20, 100, 10};
  bar.background = {1, 0, 0, 0};
  list.add(bar);
  mesher.build(list);
  EXPECT_EQ(boxOfColor(mesher, kGreen).maxX, 100.0f);
  EXPECT_EQ(boxOfColor(mesher, kRed).vertices, 0) << "an empty remainder draws nothing";
  // One quad is two triangles, 6 vertices: the first bar's fill is all that is left.
  EXPECT_EQ(mesher.vertices().size(), 6u);
}

TEST_F(UiMesherTest, RadialHalfFillCoversTheRightHalf) {
  render::UiBar dial;
  dial.rect = {0, 0, 100, 100};
  dial.mode = render::BarFill::Radial360;
  dial.fill = 0.5f;
  dial.color = {0, 1, 0, 1};
  list.add(dial);
  mesher.build(list);
  const Box filled = boxOfColor(mesher, kGreen);
  EXPECT_NEAR(filled.minX, 50.0f, 1e-3f);
  EXPECT_NEAR(filled.maxX, 100.0f, 1e-3f);
  EXPECT_NEAR(filled.minY, 0.0f, 1e-3f);
  EXPECT_NEAR(filled.maxY, 100.0f, 1e-3f);
  // Half a turn takes half the segments, each a triangle of 3 vertices.
  EXPECT_EQ(filled.vertices, 3 * UiMesher::kCircleSegments / 2);
}

TEST_F(UiMesherTest, RadialHalfFillStartsWhereAsked) {
  // Half a turn from each start covers one half of the 100 x 100 square (y grows downwards).
  struct Case {
    float start;
    bool reverse;
    // Only the four sides are compared; the vertex count in the cases is a filler 0.
    Box expected;
  };
  const float pi = 3.14159265f;
  // Starts are radians measured clockwise from the top, so pi / 2 is the right side and pi the
  // bottom.
  const Case cases[] = {
      {pi, false, {0, 0, 50, 100, 0}},           // from the bottom, clockwise: the left half
      {pi * 0.5f, false, {0, 50, 100, 100, 0}},  // from the right, clockwise: the bottom half
      {pi * 1.5f, false, {0, 0, 100, 50, 0}},    // from the left, clockwise: the top half
      {pi, true, {50, 0, 100, 100, 0}},          // from the bottom, anticlockwise: the right half
  };
  for (const Case& c : cases) {
    // Without this the dials of earlier cases would stay in the list and widen the measured box.
    list.clear();
    render::UiBar dial;
    dial.rect = {0, 0, 100, 100};
    dial.mode = render::BarFill::Radial360;
    dial.fill = 0.5f;
    dial.radialStart = c.start;
    dial.reverse = c.reverse;
    dial.color = {0, 1, 0, 1};
    list.add(dial);
    mesher.build(list);
    const Box filled = boxOfColor(mesher, kGreen);
    SCOPED_TRACE("start " + std::to_string(c.start) + (c.reverse ? " reversed" : ""));
    EXPECT_NEAR(filled.minX, c.expected.minX, 1e-3f);
    EXPECT_NEAR(filled.minY, c.expected.minY, 1e-3f);
    EXPECT_NEAR(filled.maxX, c.expected.maxX, 1e-3f);
    EXPECT_NEAR(filled.maxY, c.expected.maxY, 1e-3f);
  }
}

TEST_F(UiMesherTest, SolidQuadsAndTextShareOneBatchUntilATextureComes) {
  render::UiRect solid;
  solid.rect = {0, 0, 10, 10};
  list.add(solid);
  render::UiText text;
  text.text = "Hola";
  text.rect = {0, 0, 100, 30};
  list.add(text);
  mesher.build(list);
  ASSERT_EQ(mesher.batches().size(), 1u);
  EXPECT_EQ(mesher.batches()[0].count, static_cast<int>(mesher.vertices().size()));

  render::UiRect picture = solid;
  picture.texture = 3;
  list.add(picture);
  list.add(solid);
  // Builds the whole list afresh, the first rect and the text included. The last solid rect cannot
  // join the first batch because it must be drawn after the picture, hence three batches.
  mesher.build(list);
  ASSERT_EQ(mesher.batches().size(), 3u);
  EXPECT_EQ(mesher.batches()[1].texture, 3u);
  EXPECT_EQ(mesher.batches()[1].count, 6);
  int total = 0;
  for (const auto& batch : mesher.batches()) {
    // Batches lie end to end, without gap or overlap, so drawing them in turn covers each vertex
    // once.
    EXPECT_EQ(batch.first, total);
    total += batch.count;
  }
  EXPECT_EQ(total, static_cast<int>(mesher.vertices().size()));
}

// The 300 x 200 panel and the circle of radius 80 are large enough for solid runs of their own,
// while the 10 x 10 chip joins the text before it. Panel, text with chip, circle: three batches in
// list order.
TEST_F(UiMesherTest, LargePlainShapesGetSolidRunsAndKeepTheListOrder) {
  render::UiRect panel;
  panel.rect = {0, 0, 300, 200};
  list.add(panel);
  render::UiText text;
  text.text = "Hola";
  text.rect = {0, 0, 100, 30};
  list.add(text);
  render::UiRect chip;
  chip.rect = {0, 0, 10, 10};
  list.add(chip);
  render::UiCircle stick;
  stick.center = {100, 100};
  stick.radius = 80;
  list.add(stick);
  mesher.build(list);
  const auto& batches = mesher.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_TRUE(batches[0].solid);
  EXPECT_EQ(batches[0].count, 6);
  EXPECT_FALSE(batches[1].solid) << "the small chip stays in the text's run";
  EXPECT_TRUE(batches[2].solid);
  EXPECT_EQ(batches[2].first + batches[2].count, static_cast<int>(mesher.vertices().size()));
}

TEST_F(UiMesherTest, TextIsAlignedInsideItsRect) {
  const glm::vec4 rect{100, 50, 300, 40};
  render::UiText text;
  text.text = "Tornillos";
  text.rect = rect;
  text.pixelSize = 20;
  text.color = {0, 1, 0, 1};
  float widths[3];
  float lefts[3];
  // Relies on the Align values 0, 1 and 2 meaning left, centre and right; the checks after the
  // loop use them in that order.
  for (int a = 0; a < 3; ++a) {
    list.clear();
    text.align = static_cast<render::Align>(a);
    list.add(text);
    mesher.build(list);
    const Box b = boxOfColor(mesher, kGreen);
    // With no matching vertex the box is inside out and the checks below would mean nothing.
    ASSERT_GT(b.vertices, 0);
    // Glyph boxes are whole pixels, so ink may start a pixel before the pen.
    EXPECT_GE(b.minX, rect.x - 1);
    EXPECT_LE(b.maxX, rect.x + rect.z + 1);
    EXPECT_GE(b.minY, rect.y);
    EXPECT_LE(b.maxY, rect.y + rect.w);
    widths[a] = b.maxX - b.minX;
    lefts[a] = b.minX;
  }
  // Alignment may only shift the text, never change its width.
  EXPECT_EQ(widths[0], widths[1]);
  EXPECT_EQ(widths[1], widths[2]);
  EXPECT_LT(lefts[0], rect.x + 4);
  // The middle of the rect is 100 + 300 / 2 = 250.
  EXPECT_NEAR(lefts[1] + widths[1] / 2, rect.x + rect.z / 2, 3.0f);
  EXPECT_GT(lefts[2] + widths[2], rect.x + rect.z - 4);
}

TEST_F(UiMesherTest, EveryLineOfTextGetsItsOwnRow) {
  render::UiText text;
  text.text = "A\nA\nA";
  text.rect = {0, 0, 100, 200};
  text.pixelSize = 30;
  text.valign = render::VAlign::Top;
  text.color = {0, 1, 0, 1};
  list.add(text);
  mesher.build(list);
  // Three glyphs of 6 vertices each. The line breaks add none, so vertices 0, 6 and 12 are the
  // same corner of each A.
  ASSERT_EQ(mesher.vertices().size(), 18u);
  const float step = font.metrics(30).lineHeight();
  const float top0 = mesher.vertices()[0].position.y;
  EXPECT_NEAR(mesher.vertices()[6].position.y - top0, step, 1.0f);
  EXPECT_NEAR(mesher.vertices()[12].position.y - top0, 2.0f * step, 1.0f);
  EXPECT_GE(top0, 0.0f);
}

TEST_F(UiMesherTest, ColoursAreClampedWhenPacked) {
  // 0.5 * 255 = 127.5 rounds up to 128, and NaN packs as 0.
  EXPECT_EQ(UiMesher::packColor({2.0f, -1.0f, 0.5f, std::nanf("")}), glm::u8vec4(255, 0, 128, 0));
}

TEST(UiList, KeepsItsOwnCopyOfLabelsAndTheirOrder) {
  UiList list;
  {
    std::string temporary = "Nivel 3";
    render::UiText text;
    text.text = temporary;
    list.add(text);
    // Changed after add and destroyed at the end of the block, so a list that only pointed at the
    // string could not pass.
    temporary = "overwritten";
  }
  render::UiButton button;
  button.label = "Jugar";
  button.pressed = true;
  button.pressedColor = {0.1f, 0.2f, 0.3f, 1};
  list.add(button);
  // One command for the text and two for the button: its rect first, then the label, so that the
  // label lands on top.
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.text(std::get<UiList::TextItem>(list.commands()[0])), "Nivel 3");
  EXPECT_EQ(std::get<render::UiRect>(list.commands()[1]).color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(list.text(std::get<UiList::TextItem>(list.commands()[2])), "Jugar");
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(UiList, JoystickKnobStaysOnTheBase) {
  UiList list;
  render::UiJoystick stick;
  stick.center = {100, 100};
  stick.baseRadius = 50;
  stick.axes = {3, 4};
  list.add(stick);
  ASSERT_EQ(list.commands().size(), 1u);
  const auto kept = std::get<render::UiJoystick>(list.commands()[0]);
  // Axes (3, 4) have length 5 and are scaled back to length 1, keeping their direction: 3 / 5 and
  // 4 / 5.
  EXPECT_NEAR(kept.axes.x, 0.6f, 1e-4f);
  EXPECT_NEAR(kept.axes.y, 0.8f, 1e-4f);
  // Its length is about 0.36, below 1, so it must come through unscaled; hence the exact
  // comparison.
  stick.axes = {0.3f, -0.2f};
  list.add(stick);
  EXPECT_EQ(std::get<render::UiJoystick>(list.commands()[1]).axes, glm::vec2(0.3f, -0.2f))
      << "inside: as it is";
}

}  // namespace

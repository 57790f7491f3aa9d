/*
 * Checks how UI rectangles turn into screen pixels, with the origin at the bottom left. Each
 * rectangle is derived from its parent's through anchors, pivot, position and size, up to a canvas
 * whose scaler sets the pixels per unit; the draw list then orders the visible graphics. Several
 * tests change a field and read the result without running a frame, so layout has to be current
 * whenever it is asked for. The last test repeats this after rectangles have been read once, when
 * a kept value could be stale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

void expectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Adds no scaler, so one unit is one pixel until a test adds one.
GameObject& makeCanvas(Engine& e, const std::string& name = "Canvas") {
  auto& canvas = e.CreateObject(name);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  return canvas;
}

}  // namespace

// Size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus
// anchoredPosition. For the stretched case that is 1000 - 20 = 980 by 2000 - 40 = 1960 around
// (500, 1000), so the corner lies at (10, 20). With the pivot off the anchor, (500, 1000) + (10,
// 20) is the top left corner, and a height of 30 puts the bottom at 990.
TEST(UiLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
    // The same rectangle measured from its own pivot, so its corner is minus pivot times size: (1,
    // 1) with 50 by 40 gives (-50, -40).
    Rect local;
  };
  // Screen and canvas 1000 × 2000, scale 1.
  const Case cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 50},
       {450, 975, 100, 50},
       {-50, -25, 100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {10, 20, 980, 1960},
       {-490, -980, 980, 1960}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {50, 40},
       {940, 1950, 50, 40},
       {-50, -40, 50, 40}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 80}, {50, 30, 900, 80}, {-450, 0, 900, 80}},
      {"pivot off the anchor",
       {.5f, .5f},
       {.5f, .5f},
       {0, 1},
       {10, 20},
       {60, 30},
       {510, 990, 60, 30},
       {0, -30, 60, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}};
    // Declared outside the scene function, which fills it through a reference capture, so it can
    // still be read after loading.
    Ref<RectTransform> rt;
    d.registerScene("S", [&](Engine& e) {
      rt = makeCanvas(e).CreateChild("Box").AddComponent<RectTransform>().set(
          c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    });
    d.loadScene("S");
    expectRect(rt->screenRect(), c.screen);
    expectRect(rt->rect(), c.local);
    // The position is the pivot's place on the screen, not the corner or the centre: for the top
    // right case 940 + 50 = 990 and 1950 + 40 = 1990.
    const Vector3 p = rt->position();
    EXPECT_NEAR(p.x, c.screen.x + c.screen.width * c.pivot.x, 1e-3);
    EXPECT_NEAR(p.y, c.screen.y + c.screen.height * c.pivot.y, 1e-3);
  }
}

TEST(UiLayout, ChildrenArePlacedInsideTheirParentThroughTheChain) {
  HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}};
  Ref<RectTransform> panel, child, grandchild;
  d.registerScene("S", [&](Engine& e) {
    auto& canvas = makeCanvas(e);
    canvas.AddComponent<CanvasScaler>().referenceResolution = {500, 1000};  // two pixels per unit
    auto& p = canvas.CreateChild("Panel");
    panel = p.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 200});
    auto& c = p.CreateChild("Child");
    // The panel's centre is at unit (150, 150); adding (10, 20) gives (160, 170), which is pixel
    // (320, 340) at two pixels per unit.
    child = c.AddComponent<RectTransform>().set({.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 20}, {50, 50});
    // A plain grouping object without a RectTransform in between is skipped.
    auto& group = c.CreateChild("Group");
    // Stretching fills the nearest ancestor that has a rectangle, so this one must equal the
    // child's.
    grandchild = group.CreateChild("Grandchild").AddComponent<RectTransform>().stretch();
  });
  d.loadScene("S");
  expectRect(panel->screenRect(), {100, 100, 400, 400});
  expectRect(child->screenRect(), {320, 340, 100, 100});
  expectRect(grandchild->screenRect(), {320, 340, 100, 100});
  EXPECT_FLOAT_EQ(child->canvasScale(), 2.0f);
  // Moving the parent moves the child.
  panel->anchoredPosition = {0, 0};
  // The panel moved by 50 units, so the child moves by 100 pixels on both axes.
  expectRect(child->screenRect(), {220, 240, 100, 100});
}

// The scale is the width ratio to the power 1 - match times the height ratio to the power match.
// On 1080 by 2340 the ratios are 1 and 1.21875, so a match of 0.5 gives about 1.104, while the
// arithmetic mean would be about 1.109. At 540 by 960 both ratios are 0.5, so the match makes no
// difference. A width of 0 has no usable logarithm and falls back to 1.
TEST(UiLayout, CanvasScalerMatchBlendsWidthAndHeightInLogSpace) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // Made for 1080 × 1920.
  const Case cases[] = {
      {1080, 1920, 0.0f, 1.0f},
      {1080, 1920, 1.0f, 1.0f},
      {1080, 2340, 0.0f, 1.0f},
      {1080, 2340, 1.0f, 2340.0f / 1920.0f},
      {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)},  // the geometric mean, not the arithmetic one
      {1440, 1920, 0.0f, 1440.0f / 1080.0f},
      {1440, 1920, 1.0f, 1.0f},
      {540, 960, 0.3f, 0.5f},
      {1080, 2340, 7.0f, 2340.0f / 1920.0f},  // match clamped to 1
      {1080, 2340, -1.0f, 1.0f},
      {0, 1920, 0.5f, 1.0f},  // no screen: unscaled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    HeadlessDriver d{EngineSettings{"resources", ".", c.width, c.height}};
    Ref<RectTransform> banner;
    Ref<CanvasScaler> scaler;
    d.registerScene("S", [&](Engine& e) {
      auto& canvas = makeCanvas(e);
      scaler = canvas.AddComponent<CanvasScaler>();
      scaler->referenceResolution = {1080, 1920};
      // The field takes values outside 0 to 1 as given; the clamping shows in the scale factor
      // that comes out.
      scaler->matchWidthOrHeight = c.match;
      // A strip hanging 100 units below the top centre.
      banner = canvas.CreateChild("Strip").AddComponent<RectTransform>().set({.5f, 1}, {.5f, 1}, {.5f, 1},
                                                                             {0, -100}, {540, 200});
    });
    d.loadScene("S");
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-5);
    const float s = c.scale;
    // The strip's top is 100 units below the screen's top and it is 200 high, so its bottom edge
    // lies 300 units down. Half of its 540 units lies on each side of the middle.
    expectRect(banner->screenRect(), {c.width * 0.5f - 270 * s, c.height - 300 * s, 540 * s, 200 * s});
  }
}

TEST(UiLayout, ChangingTheMatchMovesTheLayoutOnATallScreen) {
  HeadlessDriver d{EngineSettings{"resources", ".", 1080, 2340}};
  Ref<RectTransform> button;
  Ref<CanvasScaler> scaler;
  d.registerScene("S", [&](Engine& e) {
    auto& canvas = makeCanvas(e, "FirstMenu");
    scaler = canvas.AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    button = canvas.CreateChild("Jugar").AddComponent<RectTransform>().set({.5f, .5f}, {.5f, .5f}, {.5f, .5f},
                                                                           {0, -400}, {400, 100});
  });
  d.loadScene("S");
  // Copied by value, so it keeps the old layout when the match changes on the next line.
  const Rect byWidth = button->screenRect();
  scaler->matchWidthOrHeight = 1.0f;
  const Rect byHeight = button->screenRect();
  EXPECT_NEAR(byWidth.width, 400, 1e-3);
  EXPECT_NEAR(byHeight.width, 400 * 2340.0f / 1920.0f, 1e-3);
  EXPECT_LT(byHeight.y, byWidth.y);  // further from the centre, in proportion to the height
  // The scale goes from 1 to 1.21875, so the 400 units below the middle become 487.5 pixels and
  // the centre moves from 770 to 682.5.
  EXPECT_NEAR(byHeight.center().y, 1170 - 400 * 2340.0f / 1920.0f, 1e-3);
}

// Canvases are drawn by rising sortingOrder, and inside one canvas a parent comes before its
// children and earlier siblings before later ones. Later items therefore cover earlier ones.
TEST(UiLayout, DrawListHoldsActiveGraphicsInDrawOrder) {
  HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}};
  d.registerScene("S", [&](Engine& e) {
    auto& top = makeCanvas(e, "Top");
    // Top is created first but must be drawn last, so creation order alone would fail this test.
    top.GetComponent<Canvas>()->sortingOrder = 2;
    top.CreateChild("Overlay").AddComponent<RectTransform>();
    top.transform().Find("Overlay")->gameObject().AddComponent<Image>();

    auto& back = makeCanvas(e, "Back");
    back.AddComponent<CanvasScaler>().referenceResolution = {500, 1000};
    auto& panel = back.CreateChild("Panel");
    panel.AddComponent<RectTransform>();
    panel.AddComponent<Image>();
    auto& label = panel.CreateChild("Label");
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>().text = "30";
    auto& hidden = panel.CreateChild("Hidden");
    hidden.AddComponent<RectTransform>();
    hidden.AddComponent<Image>();
    // Two ways to be left out: here the whole object is inactive, while the next one stays active
    // and only its Image is disabled.
    hidden.SetActive(false);
    auto& off = panel.CreateChild("Disabled");
    off.AddComponent<RectTransform>();
    off.AddComponent<Image>().enabled = false;
    auto& after = back.CreateChild("After");
    after.AddComponent<RectTransform>();
    after.AddComponent<Image>();
  });
  d.loadScene("S");
  const auto items = d.engine().module<UiSystem>().drawList();
  std::vector<std::string> names;
  for (const UiDrawItem& item : items) names.push_back(item.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Label", "After", "Overlay"}));
  ASSERT_EQ(items.size(), 4u);
  ASSERT_NE(items[1].text, nullptr);
  EXPECT_EQ(items[1].text->text, "30");
  // A draw item for a text has no image, so a reader of the list has to test which pointer is set.
  EXPECT_EQ(items[1].image, nullptr);
  EXPECT_FLOAT_EQ(items[1].scale, 2.0f);
  // The panel keeps its default layout, 100 by 100 units centred on the screen, which comes to 200
  // pixels at scale 2.
  expectRect(items[0].screenRect, {400, 900, 200, 200});
  EXPECT_EQ(items[3].sortingOrder, 2);
  EXPECT_FLOAT_EQ(items[3].scale, 1.0f);
}

// Changes one input of the layout at a time and reads again, so a kept rectangle that misses a
// change is caught. The steps build on each other, and their order matters for the expected
// numbers.
TEST(UiLayout, KeptRectanglesFollowLayoutScreenAndTreeChanges) {
  EngineSettings settings;
  settings.screenWidth = 1000;
  settings.screenHeight = 2000;
  // A bare engine is used, so no frame runs between a change and its check until the call to Frame
  // near the end.
  Engine e(settings);
  GameObject& canvas = makeCanvas(e);
  GameObject& panel = canvas.CreateChild("Panel");
  RectTransform& panelRect =
      panel.AddComponent<RectTransform>().set({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100});
  GameObject& button = panel.CreateChild("Button");
  RectTransform& buttonRect =
      button.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});
  // The panel is inset by 50 on each side, so the button starts at 50 + 10 = 60. This first read
  // also gives the later steps an earlier result that could go stale.
  expectRect(buttonRect.screenRect(), {60, 60, 100, 50});

  buttonRect.anchoredPosition = {20, 30};
  {
    SCOPED_TRACE("its own field");
    expectRect(buttonRect.screenRect(), {70, 80, 100, 50});
  }
  panelRect.sizeDelta = {-200, -200};
  {
    SCOPED_TRACE("its parent's field");
    // The inset is now 100, giving 100 + 20 and 100 + 30, although nothing on the button itself
    // changed.
    expectRect(buttonRect.screenRect(), {120, 130, 100, 50});
  }
  e.settings().screenWidth = 500;
  {
    SCOPED_TRACE("the screen");
    // The stretched panel follows the new width: 500 - 200 = 300, with the height still 2000 - 200
    // = 1800.
    expectRect(panelRect.screenRect(), {100, 100, 300, 1800});
  }
  CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {250, 1000};
  {
    SCOPED_TRACE("a scaler added: twice the size");
    // The width ratio is 500 / 250 = 2, so the button's unit position (120, 130) and its size both
    // double.
    expectRect(buttonRect.screenRect(), {240, 260, 200, 100});
  }
  scaler.matchWidthOrHeight = 1.0f;
  // Two inputs change before the next read: the match picks the height, and 1000 / 1000 brings the
  // scale back to 1.
  e.settings().screenHeight = 1000;
  {
    SCOPED_TRACE("matched to the height, now 1:1");
    expectRect(buttonRect.screenRect(), {120, 130, 100, 50});
  }
  button.transform().SetParent(&canvas.transform());
  {
    SCOPED_TRACE("re-parented onto the canvas itself");
    // Without the panel's inset of 100, only the button's own position (20, 30) is left.
    expectRect(buttonRect.screenRect(), {20, 30, 100, 50});
  }
  // The button has left the panel, so it outlives it and must not depend on its former parent.
  // panelRect may not be used from here on.
  e.Destroy(panel);
  e.Frame(0.0f);
  expectRect(buttonRect.screenRect(), {20, 30, 100, 50});
}

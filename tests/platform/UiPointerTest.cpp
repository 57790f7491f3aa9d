/*
 * Feeds pointer input to a headless 1000 × 2000 screen and checks which object each press and
 * release reaches. Scenes are made of boxes that carry an Image and a recorder; input is queued in
 * screen pixels, and the next driver step delivers it to the recorders, which append to a shared
 * list. A press goes to the topmost eligible target, and that finger's release returns to the same
 * target even if either has moved. Tests therefore step before they look at results, and compare
 * the whole list so that a call to the wrong object shows too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Records the presses and releases it receives, like a fire button.
class PressRecorder : public Component {
 public:
  // Borrowed from the test, not owned. Null turns off the logging alone; held still follows
  // presses and releases.
  std::vector<std::string>* events = nullptr;
  // One flag for all fingers: the first release clears it even if another finger is still down.
  // Use UiSystem::isPressed where several fingers matter.
  bool held = false;
  void OnPointerDown(PointerEvent& e) override {
    held = true;
    // Gives entries such as "Fire.down#0", object name first and pointer id last.
    if (events) events->push_back(name() + ".down#" + std::to_string(e.pointerId));
  }
  void OnPointerUp(PointerEvent& e) override {
    held = false;
    if (events) events->push_back(name() + ".up#" + std::to_string(e.pointerId));
  }
};

// A canvas in screen pixels (no scaler) on a 1000 × 2000 screen.
GameObject& makePointerCanvas(Engine& e, const std::string& name = "Canvas", int sortingOrder = 0) {
  auto& canvas = e.CreateObject(name);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return canvas;
}

// A bottom-left anchored box at (x, y) of size (w, h), pivot at its bottom-left corner.
GameObject& makeBox(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  auto& box = parent.CreateChild(name);
  box.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
  // The Image is what makes the box catch the pointer; a case below switches off its raycastTarget
  // and the press falls through.
  box.AddComponent<Image>();
  return box;
}

struct UiFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{"resources", ".", 1000, 2000}};
  std::vector<std::string> events;

  UiSystem& ui() { return driver.engine().module<UiSystem>(); }
  // Dereferences the result of Find, so the object must exist. Where absence is the expected
  // outcome, call Find on the engine directly.
  GameObject& object(const std::string& name) { return *driver.engine().Find(name); }
  template <class T>
  T& component(const std::string& name) {
    return *object(name).GetComponent<T>();
  }
};

}  // namespace

TEST_F(UiFixture, ReleaseReachesThePressedControlEvenWhenReleasedElsewhere) {
  driver.registerScene("S", [this](Engine& e) {
    auto& canvas = makePointerCanvas(e);
    makeBox(canvas, "Fire", 100, 100, 200, 200).AddComponent<PressRecorder>().events = &events;
    makeBox(canvas, "Other", 600, 100, 200, 200).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(0, {200, 200});
  driver.step();
  EXPECT_TRUE(component<PressRecorder>("Fire").held);
  EXPECT_TRUE(ui().isPressed(object("Fire")));
  // Fire spans x from 100 to 300 and Other from 600 to 800, so the finger lifts well inside Other.
  // Other must hear neither a press nor a release.
  driver.input().pointerMove(0, {700, 200});
  driver.input().pointerUp(0, {700, 200});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0", "Fire.up#0"}));
  EXPECT_FALSE(ui().isPressed(object("Fire")));
}

TEST_F(UiFixture, EachFingerKeepsItsOwnTarget) {
  driver.registerScene("S", [this](Engine& e) {
    auto& canvas = makePointerCanvas(e);
    makeBox(canvas, "A", 0, 0, 400, 400).AddComponent<PressRecorder>().events = &events;
    makeBox(canvas, "B", 500, 0, 400, 400).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(1, {100, 100});
  driver.input().pointerDown(2, {600, 100});
  driver.step();
  // Finger 1 ends on B and finger 2 on A: each release still goes where its press went.
  driver.input().pointerMove(1, {600, 100});
  driver.input().pointerMove(2, {100, 100});
  driver.input().pointerUp(2, {100, 100});
  driver.step();
  // Finger 2 has just lifted over A, but its press belonged to B, so B is the one released. A
  // stays pressed through finger 1, which is now over B.
  EXPECT_TRUE(ui().isPressed(object("A")));
  EXPECT_FALSE(ui().isPressed(object("B")));
  driver.input().pointerUp(1, {600, 100});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"A.down#1", "B.down#2", "B.up#2", "A.up#1"}));
}

TEST_F(UiFixture, ReleaseFollowsTheTargetWhenItMoves) {
  driver.registerScene("S", [this](Engine& e) {
    auto& canvas = makePointerCanvas(e);
    makeBox(canvas, "Fire", 0, 0, 100, 100).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(0, {50, 50});
  driver.step();
  // The box moves from 0–100 to 800–900 on both axes, leaving nothing under the finger at (50,
  // 50). A release that looked for its target again would be lost.
  component<RectTransform>("Fire").anchoredPosition = {800, 800};
  driver.input().pointerUp(0, {50, 50});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0", "Fire.up#0"}));
}

TEST(UiTargets, TopmostActiveTargetTakesThePress) {
  using Build = std::function<void(Engine&, std::vector<std::string>&)>;
  struct Case {
    const char* what;
    Build build;
    const char* expected;  // empty: nothing is pressed
  };
  // All recorders of a case write to the same log, so a press that reaches two objects, or the
  // wrong one, fails the comparison.
  auto recorder = [](GameObject& o, std::vector<std::string>& log) {
    o.AddComponent<PressRecorder>().events = &log;
  };
  const std::vector<Case> cases = {
      {"a later sibling is on top",
       [&](Engine& e, auto& log) {
         // Both boxes cover the same area, which leaves the order of creation under one parent to
         // decide.
         auto& c = makePointerCanvas(e);
         recorder(makeBox(c, "Under", 0, 0, 100, 100), log);
         recorder(makeBox(c, "Over", 0, 0, 100, 100), log);
       },
       "Over"},
      {"a child is over its parent but under the parent's later sibling",
       [&](Engine& e, auto& log) {
         auto& c = makePointerCanvas(e);
         auto& parent = makeBox(c, "Parent", 0, 0, 100, 100);
         recorder(parent, log);
         recorder(makeBox(parent, "Child", 0, 0, 100, 100), log);
         // Covers 40 to 60 on both axes, so the press at (50, 50) lies in all three boxes.
         // Parent's whole subtree ranks below Sibling, however deep the child is.
         recorder(makeBox(c, "Sibling", 40, 40, 20, 20), log);
       },
       "Sibling"},
      {"a child is over its parent",
       [&](Engine& e, auto& log) {
         auto& c = makePointerCanvas(e);
         auto& parent = makeBox(c, "Parent", 0, 0, 100, 100);
         recorder(parent, log);
         recorder(makeBox(parent, "Child", 0, 0, 100, 100), log);
       },
       "Child"},
      {"a higher sorting order wins over a later canvas",
       [&](Engine& e, auto& log) {
         // The canvas with order 5 is made first, so going by creation order alone would pick Low.
         recorder(makeBox(makePointerCanvas(e, "C1", 5), "High", 0, 0, 100, 100), log);
         recorder(makeBox(makePointerCanvas(e, "C2", 0), "Low", 0, 0, 100, 100), log);
       },
       "High"},
      {"of two canvases of the same order the later is on top",
       [&](Engine& e, auto& log) {
         recorder(makeBox(makePointerCanvas(e, "C1", 1), "Early", 0, 0, 100, 100), log);
         recorder(makeBox(makePointerCanvas(e, "C2", 1), "Late", 0, 0, 100, 100), log);
       },
       "Late"},
      {"an inactive object and one that is not a raycast target are skipped",
       [&](Engine& e, auto& log) {
         auto& c = makePointerCanvas(e);
         recorder(makeBox(c, "Under", 0, 0, 100, 100), log);
         // Hidden and Glass both lie above Under and both have a recorder. Each is passed over for
         // a different reason: one is inactive, the other has its raycastTarget off.
         auto& hidden = makeBox(c, "Hidden", 0, 0, 100, 100);
         recorder(hidden, log);
         hidden.SetActive(false);
         auto& glass = makeBox(c, "Glass", 0, 0, 100, 100);
         recorder(glass, log);
         glass.GetComponent<Image>()->raycastTarget = false;
       },
       "Under"},
      {"a purely visual child presses the control it belongs to",
       [&](Engine& e, auto& log) {
         auto& button = makeBox(makePointerCanvas(e), "Button", 0, 0, 100, 100);
         recorder(button, log);
         // Icon and its Label can be hit but have no pointer handler. The press lands on Label,
         // the topmost, and climbs through Icon to Button, the first with a recorder.
         auto& icon = makeBox(button, "Icon", 0, 0, 100, 100);
         icon.CreateChild("Label").AddComponent<RectTransform>().stretch();
         icon.transform().Find("Label")->gameObject().AddComponent<Text>().raycastTarget = true;
       },
       "Button"},
      {"nothing outside every control",
       [&](Engine& e, auto& log) { recorder(makeBox(makePointerCanvas(e), "Far", 500, 500, 100, 100), log); },
       ""},
      {"an image outside any canvas is not a target",
       [&](Engine& e, auto& log) {
         // Has a rect, an Image and a recorder, and covers the pressed point; all it lacks is a
         // Canvas above it.
         auto& loose = e.CreateObject("Loose");
         loose.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
         loose.AddComponent<Image>();
         recorder(loose, log);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A driver of its own for each case, so no object or held finger carries over to the next.
    HeadlessDriver d{EngineSettings{"resources", ".", 1000, 2000}};
    std::vector<std::string> log;
    d.registerScene("S", [&](Engine& e) { c.build(e, log); });
    d.loadScene("S");
    // The one point pressed in all cases; each layout is arranged around it.
    d.input().pointerDown(0, {50, 50});
    d.step();
    if (*c.expected == '\0') {
      EXPECT_TRUE(log.empty());
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{std::string(c.expected) + ".down#0"}));
    }
  }
}

TEST_F(UiFixture, RemovedTargetGetsNoRelease) {
  driver.registerScene("S", [this](Engine& e) {
    auto& canvas = makePointerCanvas(e);
    makeBox(canvas, "Fire", 0, 0, 100, 100).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(0, {50, 50});
  driver.step();
  // The object goes during the next step, which is why a step comes before the release is queued.
  // The pending press must then be dropped, not delivered to a removed object.
  Destroy(object("Fire"));
  driver.step();
  EXPECT_FALSE(driver.engine().Find("Fire"));
  driver.input().pointerUp(0, {50, 50});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0"}));
}

TEST_F(UiFixture, HiddenTargetGetsNoReleaseUntilShownAgain) {
  driver.registerScene("S", [this](Engine& e) {
    makeBox(makePointerCanvas(e), "Fire", 0, 0, 100, 100).AddComponent<PressRecorder>().events = &events;
  });
  driver.loadScene("S");
  driver.input().pointerDown(0, {50, 50});
  // A second finger on the same control, so that one release can come while it is hidden and the
  // other after it is shown.
  driver.input().pointerDown(1, {50, 50});
  driver.step();
  Ref<GameObject> fire = object("Fire");
  fire->SetActive(false);
  driver.input().pointerUp(0, {50, 50});
  driver.step();
  // Finger 1 is still down, but a hidden control doesn't count as pressed.
  EXPECT_FALSE(ui().isPressed(*fire));
  fire->SetActive(true);
  // True at once, with no step in between: finger 1's press was kept while the control was hidden.
  // Finger 0's release is not made up for, so the list below has no "Fire.up#0".
  EXPECT_TRUE(ui().isPressed(*fire));
  driver.input().pointerUp(1, {50, 50});
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0", "Fire.down#1", "Fire.up#1"}));
}

TEST_F(UiFixture, PressAndReleaseInOneFrameArriveInOrderBeforeUpdate) {
  // Notes once per Update what game code polling the button would see. Both fields must be set
  // before the first Update, which uses them unchecked.
  struct Watcher : Component {
    Ref<PressRecorder> button;
    std::vector<std::string>* events = nullptr;
    void Update() override { events->push_back(button->held ? "Update.held" : "Update.free"); }
  };
  driver.registerScene("S", [this](Engine& e) {
    auto& button = makeBox(makePointerCanvas(e), "Fire", 0, 0, 100, 100);
    auto& rec = button.AddComponent<PressRecorder>();
    rec.events = &events;
    auto& w = e.CreateObject("W").AddComponent<Watcher>();
    w.button = rec;
    w.events = &events;
  });
  driver.loadScene("S");
  // Drops any line that Update logged while the scene was loading, so the list starts with the
  // first press.
  events.clear();
  driver.input().pointerDown(0, {50, 50});
  driver.step();
  driver.input().pointerUp(0, {50, 50});
  driver.input().pointerDown(0, {50, 50});
  driver.input().pointerUp(0, {50, 50});
  driver.step();
  // The second frame delivers up, down and up in the order queued, and then Update runs once and
  // finds the button free. The short tap shows in the callbacks but not to code that polls held.
  EXPECT_EQ(events, (std::vector<std::string>{"Fire.down#0", "Update.held", "Fire.up#0", "Fire.down#0",
                                              "Fire.up#0", "Update.free"}));
}

TEST_F(UiFixture, ScreenCenterOfFindsWhereToTapAControl) {
  driver.registerScene("S", [](Engine& e) {
    auto& canvas = makePointerCanvas(e);
    canvas.AddComponent<CanvasScaler>().referenceResolution = {500, 1000};  // scale 2 on 1000 × 2000
    auto& button = canvas.CreateChild("Pausa");
    // Anchored and pivoted at the top right corner. At scale 2 the inset of 10 becomes 20 pixels
    // and the size 50 × 40 becomes 100 × 80, so the centre lies another 50 and 40 pixels in: (930,
    // 1940).
    button.AddComponent<RectTransform>().set({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40});
    button.AddComponent<Image>();
    button.AddComponent<PressRecorder>();
    e.CreateObject("Plain");
  });
  driver.loadScene("S");
  const auto centre = ui().screenCenterOf(object("Pausa"));
  ASSERT_TRUE(centre.has_value());
  EXPECT_FLOAT_EQ(centre->x, 1000 - 20 - 50);
  EXPECT_FLOAT_EQ(centre->y, 2000 - 20 - 40);
  // The way back: the point found must hit the same control, or tapping there would be no use.
  EXPECT_EQ(ui().targetAt(*centre), &object("Pausa"));
  // Plain has no RectTransform and so no place on the screen; the answer is empty, not a zero
  // point.
  EXPECT_FALSE(ui().screenCenterOf(object("Plain")).has_value());
  driver.input().pointerDown(0, *centre);
  driver.step();
  EXPECT_TRUE(component<PressRecorder>("Pausa").held);
}

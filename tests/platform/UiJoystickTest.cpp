/*
 * Drives an on-screen joystick and a fire button with simulated fingers. A test sends pointer
 * events to the driver's input, steps a frame so the UI system hands them to the objects under the
 * fingers, then reads the joystick's axes or the button's state. The finger that pressed a control
 * keeps it until release, even when it leaves the control's area, and several fingers can be
 * active at once. Positions are screen pixels, while the handle moves in canvas units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Shows which object received a press and its release; held stays true between the two.
class HoldButton : public Component {
 public:
  bool held = false;
  void OnPointerDown(PointerEvent&) override { held = true; }
  void OnPointerUp(PointerEvent&) override { held = false; }
};

// 1080 × 1920 screen, canvas made for 540 × 960, so one canvas unit is two pixels. The stick's area is
// 200 × 200 units at (50, 50): screen pixels (100, 100) to (500, 500), centre (300, 300), radius 200.
struct JoystickFixture : ::testing::Test {
  HeadlessDriver driver{EngineSettings{"resources", ".", 1080, 1920}};
  const Vector2 centre{300, 300};

  // Runs before each test, so each starts with a fresh scene and no finger down. Width and height
  // both give a scale of two (1080 / 540 and 1920 / 960), so the result does not depend on how the
  // scaler weighs them.
  void SetUp() override {
    driver.registerScene("S", [](Engine& e) {
      auto& canvas = e.CreateObject("Canvas");
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<CanvasScaler>().referenceResolution = {540, 960};

      auto& stick = canvas.CreateChild("Joystick");
      stick.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 200});
      stick.AddComponent<Image>();
      auto& joystick = stick.AddComponent<Joystick>();
      auto& handle = stick.CreateChild("Handle");
      joystick.handle =
          handle.AddComponent<RectTransform>().set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {80, 80});
      handle.AddComponent<Image>();

      auto& fire = canvas.CreateChild("Fire");
      // Hangs from the bottom right corner: 390 to 490 units across and 50 to 150 up, which is
      // pixels (780, 100) to (980, 300).
      fire.AddComponent<RectTransform>().set({1, 0}, {1, 0}, {1, 0}, {-50, 50}, {100, 100});
      fire.AddComponent<Image>();
      fire.AddComponent<HoldButton>();
    });
    driver.loadScene("S");
  }

  Joystick& stick() { return *driver.engine().Find("Joystick")->GetComponent<Joystick>(); }
  HoldButton& fire() { return *driver.engine().Find("Fire")->GetComponent<HoldButton>(); }
  // Asks the layout for the centre, (880, 200) with this scene, so the tests need no fixed pixel
  // numbers for the button. The result is dereferenced unchecked, so the button must be in the
  // loaded scene.
  Vector2 fireCentre() {
    return *driver.engine().module<UiSystem>().screenCenterOf(*driver.engine().Find("Fire"));
  }
};

}  // namespace

// Inside the circle the axes are offset / 200: a finger at (340, 270) gives 40 / 200 = 0.2 and -30
// / 200 = -0.15. Beyond it the direction is kept and the length cut to 1, so (500, 500), an offset
// of (1, 1), reads about 0.707 on both axes.
TEST_F(JoystickFixture, DeflectionIsOffsetOverRadiusInsideTheUnitCircle) {
  struct Case {
    Vector2 finger;
    float h;
    float v;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{300, 300}, 0, 0},  {{400, 300}, 0.5f, 0},      {{300, 200}, 0, -0.5f},
      {{500, 500}, d, d},  {{700, 300}, 1, 0},         {{300, -900}, 0, -1},
      {{100, 300}, -1, 0}, {{340, 270}, 0.2f, -0.15f}, {{5000, 5000}, d, d},
  };
  // The press has to land on the stick to claim it; the moves that follow may go far outside and
  // still steer.
  driver.input().pointerDown(0, centre);
  driver.step();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << ", " << c.finger.y);
    driver.input().pointerMove(0, c.finger);
    driver.step();
    EXPECT_NEAR(stick().Horizontal(), c.h, 1e-5);
    EXPECT_NEAR(stick().Vertical(), c.v, 1e-5);
    // The handle shows the deflection in canvas units: radius 100 units.
    const Vector2 handleAt = driver.engine().Find("Handle")->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(handleAt.x, c.h * 100, 1e-3);
    EXPECT_NEAR(handleAt.y, c.v * 100, 1e-3);
  }
}

// Sweeps a grid reaching far outside the screen on all sides. Finger 3 is used alone, so the stick
// must follow the id that pressed it and not assume finger 0.
TEST_F(JoystickFixture, ValuesStayInRangeWhereverTheFingerGoesAndReturnToZeroOnRelease) {
  driver.input().pointerDown(3, {420, 180});
  driver.step();
  for (float x = -2000; x <= 3000; x += 237) {
    for (float y = -2000; y <= 4000; y += 311) {
      driver.input().pointerMove(3, {x, y});
      driver.step();
      const float h = stick().Horizontal();
      const float v = stick().Vertical();
      ASSERT_LE(std::abs(h), 1.0f);
      ASSERT_LE(std::abs(v), 1.0f);
      // The small slack allows for rounding when a long offset is scaled back to length 1.
      ASSERT_LE(h * h + v * v, 1.0f + 1e-5f);
    }
  }
  driver.input().pointerUp(3, {3000, 4000});  // released far outside the stick
  driver.step();
  EXPECT_EQ(stick().Horizontal(), 0.0f);
  EXPECT_EQ(stick().Vertical(), 0.0f);
  // An id of -1 means that no finger holds the stick.
  EXPECT_EQ(stick().pointerId(), -1);
  EXPECT_EQ(driver.engine().Find("Handle")->GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 0));
}

TEST_F(JoystickFixture, StickAndFireButtonHeldAtTheSameTime) {
  driver.input().pointerDown(0, centre);
  driver.input().pointerDown(1, fireCentre());
  // 150 pixels above the centre, so 150 / 200 = 0.75. The press and this move fall in the same
  // frame and both have to count.
  driver.input().pointerMove(0, {300, 450});
  driver.step();
  EXPECT_TRUE(fire().held);
  EXPECT_NEAR(stick().Vertical(), 0.75f, 1e-5);
  // Moving the fire finger does not steer; releasing it leaves the stick alone.
  driver.input().pointerMove(1, {300, 100});
  // The release happens over the stick's area, far from the button, yet it has to reach the button
  // that was pressed.
  driver.input().pointerUp(1, {300, 100});
  driver.step();
  EXPECT_FALSE(fire().held);
  EXPECT_NEAR(stick().Vertical(), 0.75f, 1e-5);
  EXPECT_NEAR(stick().Horizontal(), 0.0f, 1e-5);
  driver.input().pointerUp(0, {300, 450});
  driver.step();
  EXPECT_EQ(stick().Vertical(), 0.0f);
}

TEST_F(JoystickFixture, ASecondFingerOnTheStickDoesNotTakeIt) {
  driver.input().pointerDown(0, {400, 300});
  driver.step();
  driver.input().pointerDown(1, {200, 300});
  // If the second finger took over, this point would read -1 instead of the 0.5 held by finger 0.
  driver.input().pointerMove(1, {100, 300});
  driver.step();
  EXPECT_NEAR(stick().Horizontal(), 0.5f, 1e-5);
  driver.input().pointerUp(1, {100, 300});
  driver.step();
  EXPECT_NEAR(stick().Horizontal(), 0.5f, 1e-5);
  EXPECT_EQ(stick().pointerId(), 0);
}

TEST_F(JoystickFixture, PressOnTheHandleSteersTheStick) {
  driver.input().pointerDown(0, {320, 300});  // the handle image covers the centre
  driver.step();
  // The handle has no pointer handler of its own, so the hit passes up to its parent, the
  // joystick.
  EXPECT_EQ(driver.engine().module<UiSystem>().targetAt({320, 300}), driver.engine().Find("Joystick").get());
  EXPECT_NEAR(stick().Horizontal(), 0.1f, 1e-5);
}

// A deflection of 30 / 200 = 0.15 lies below the 0.2 limit and reads as 0. At 50 / 200 the value
// is 0.25: past the limit the plain deflection is returned, not one stretched to start from the
// zone's edge.
TEST_F(JoystickFixture, DeadZoneReadsAsZero) {
  stick().deadZone = 0.2f;
  driver.input().pointerDown(0, {330, 300});
  driver.step();
  EXPECT_EQ(stick().Horizontal(), 0.0f);
  driver.input().pointerMove(0, {350, 300});
  driver.step();
  EXPECT_NEAR(stick().Horizontal(), 0.25f, 1e-5);
}

TEST_F(JoystickFixture, HiddenStickReadsZero) {
  driver.input().pointerDown(0, {500, 300});
  driver.step();
  ASSERT_NEAR(stick().Horizontal(), 1.0f, 1e-5);
  // Taken before hiding, so the last check does not depend on finding an inactive object by name.
  // No frame runs after SetActive, so the value has to drop at once.
  Ref<GameObject> object = driver.engine().Find("Joystick");
  object->SetActive(false);
  EXPECT_EQ(object->GetComponent<Joystick>()->Horizontal(), 0.0f);
}

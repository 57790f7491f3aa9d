/*
 * Feeds made-up window events to DesktopInput and checks both of its results: the FrontEndAction
 * that each call returns, and the axes, keys and pointers it writes into an InputState. Keyboard,
 * mouse, touch and controller are tested one by one and then together, since several devices may
 * hold the same control. The events build on one another within a test, because input keeps what
 * is held between calls, so their order matters. Pointer positions enter with y growing downwards
 * and come out with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/DesktopInput.h"
#include "platform/input/InputState.h"

using desktop::WindowEvent;
using desktop::WindowEventType;
using platform::InputState;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Builds a keyboard event; the names are lower-case, such as "left" or "f11".
WindowEvent key(WindowEventType type, const std::string& name, bool alt = false, bool repeat = false) {
  WindowEvent e;
  e.type = type;
  e.key = name;
  e.alt = alt;
  e.repeat = repeat;
  return e;
}

// Builds a mouse or touch event in window pixels. Button 1, the default, is the left one; the
// finger number matters to touch events.
WindowEvent pointer(WindowEventType type, float x, float y, int button = 1, std::int64_t finger = 0) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  e.finger = finger;
  return e;
}

// Each test gets a fresh state and input. The state is declared before the input because members
// are built in that order and the input is constructed from it.
struct InputFixture : ::testing::Test {
  InputState state;
  DesktopInput input{state};
  // 540 x 960 is exactly 9:16, so the frame fills the window and there are no bars. A test may
  // assign another frame, which feed uses from the next event on.
  PortraitFrame frame{kWidth, kHeight};

  FrontEndAction feed(const WindowEvent& e) { return input.handle(e, frame); }
  void press(const std::string& name) { feed(key(WindowEventType::KeyDown, name)); }
  void lift(const std::string& name) { feed(key(WindowEventType::KeyUp, name)); }
};

}  // namespace

TEST_F(InputFixture, ArrowsAndWasdAreTheAxesAndAreExactlyZeroWhenNothingIsHeld) {
  struct Case {
    const char* key;
    float horizontal;
    float vertical;
  };
  const Case cases[] = {{"left", -1, 0}, {"a", -1, 0}, {"right", 1, 0}, {"d", 1, 0},
                        {"up", 0, 1},    {"w", 0, 1},  {"down", 0, -1}, {"s", 0, -1}};
  for (const Case& c : cases) {
    press(c.key);
    // Exact comparison is intended: a key gives a full -1, 0 or 1, and nothing may be left over
    // after it is let go.
    EXPECT_EQ(state.axis("Horizontal"), c.horizontal) << c.key;
    EXPECT_EQ(state.axis("Vertical"), c.vertical) << c.key;
    lift(c.key);
    EXPECT_EQ(state.axis("Horizontal"), 0.0f) << c.key;
    EXPECT_EQ(state.axis("Vertical"), 0.0f) << c.key;
  }
  // Opposite keys cancel; letting one go leaves the other in charge; two keys for one way count once.
  press("left");
  // "left" and "d" pull opposite ways, -1 + 1 = 0. Below, "right" goes down before "d" is let go,
  // so the axis stays at 1 without a gap.
  press("d");
  EXPECT_EQ(state.axis("Horizontal"), 0.0f);
  lift("left");
  EXPECT_EQ(state.axis("Horizontal"), 1.0f);
  press("right");
  lift("d");
  EXPECT_EQ(state.axis("Horizontal"), 1.0f);
  press("up");
  EXPECT_EQ(state.axis("Vertical"), 1.0f);
}

TEST_F(InputFixture, KeysReachTheGameByNameAndTheFrontEndKeysAskForTheirAction) {
  EXPECT_EQ(feed(key(WindowEventType::KeyDown, "space")), FrontEndAction::None);
  EXPECT_TRUE(state.key("space"));
  feed(key(WindowEventType::KeyUp, "space"));
  EXPECT_FALSE(state.key("space"));

  struct Case {
    WindowEvent event;
    FrontEndAction action;
  };
  // The plain "return" beside the one with alt shows that alt makes the difference. The last case
  // is a default-built event, whose type asks to quit.
  const Case cases[] = {
      {key(WindowEventType::KeyDown, "escape"), FrontEndAction::TogglePause},
      {key(WindowEventType::KeyDown, "f11"), FrontEndAction::ToggleFullscreen},
      {key(WindowEventType::KeyDown, "return", true), FrontEndAction::ToggleFullscreen},
      {key(WindowEventType::KeyDown, "return"), FrontEndAction::None},
      {key(WindowEventType::KeyDown, "m"), FrontEndAction::ToggleMute},
      {key(WindowEventType::KeyDown, "minus"), FrontEndAction::VolumeDown},
      {key(WindowEventType::KeyDown, "plus"), FrontEndAction::VolumeUp},
      {key(WindowEventType::KeyDown, "equals"), FrontEndAction::VolumeUp},
      {key(WindowEventType::KeyDown, "escape", false, true), FrontEndAction::None},  // held, repeating
      {WindowEvent{}, FrontEndAction::Quit},
  };
  for (const Case& c : cases) {
    // Lets go of the key first, so that a name used by an earlier case, such as "return" or
    // "escape", arrives as a new press.
    lift(c.event.key);
    EXPECT_EQ(feed(c.event), c.action) << c.event.key;
  }
}

TEST_F(InputFixture, TheLeftMouseButtonIsOneFingerWithTheOriginTurnedToTheBottomLeft) {
  feed(pointer(WindowEventType::MouseMove, 10, 10));      // hovering is no touch
  feed(pointer(WindowEventType::MouseDown, 30, 900, 3));  // the right button is no touch either
  EXPECT_EQ(state.touchCount(), 0);
  // Taking the changes also empties the list, so the checks below see what came after this point.
  EXPECT_TRUE(state.takePointerChanges().empty());

  feed(pointer(WindowEventType::MouseDown, 100, 900));
  feed(pointer(WindowEventType::MouseMove, 140, 860));
  EXPECT_EQ(state.touchCount(), 1);
  feed(pointer(WindowEventType::MouseUp, 150, 850));
  EXPECT_EQ(state.touchCount(), 0);
  const auto changes = state.takePointerChanges();
  ASSERT_EQ(changes.size(), 3u);
  const InputState::PointerPhase phases[] = {InputState::PointerPhase::Down, InputState::PointerPhase::Move,
                                             InputState::PointerPhase::Up};
  // The y values are turned with the window height of 960: 900 becomes 60, 860 becomes 100 and 850
  // becomes 110. The x values stay as they are.
  const platform::Vector2 spots[] = {{100, 60}, {140, 100}, {150, 110}};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].pointerId, DesktopInput::kMousePointer);
    EXPECT_EQ(changes[i].phase, phases[i]);
    EXPECT_EQ(changes[i].position, spots[i]);
  }
}

TEST_F(InputFixture, TouchFingersAreSeparatePointersAndTheirSlotsAreReused) {
  feed(pointer(WindowEventType::FingerDown, 100, 800, 0, 7001));  // steering
  feed(pointer(WindowEventType::FingerDown, 450, 800, 0, 7002));  // firing at the same time
  feed(pointer(WindowEventType::MouseDown, 270, 100));
  EXPECT_EQ(state.touchCount(), 3);
  feed(pointer(WindowEventType::FingerMove, 120, 780, 0, 7001));
  feed(pointer(WindowEventType::FingerMove, 1, 1, 0, 9999));  // a finger never pressed moves nothing
  feed(pointer(WindowEventType::FingerUp, 120, 780, 0, 7001));
  feed(pointer(WindowEventType::FingerDown, 300, 300, 0, 7003));
  const auto changes = state.takePointerChanges();
  // Seven events of this kind were fed after the fixture was built, and the move of the unknown
  // finger 9999 leaves no change, so six remain: three presses, a move, a release and a press.
  ASSERT_EQ(changes.size(), 6u);
  const int first = changes[0].pointerId;
  const int second = changes[1].pointerId;
  // The system's finger numbers, such as 7001, are not passed on; the first finger gets the first
  // slot of the range kept for touch.
  EXPECT_EQ(first, DesktopInput::kFirstFingerPointer);
  EXPECT_NE(first, second);
  EXPECT_EQ(changes[3].pointerId, first);
  EXPECT_EQ(changes[3].position, platform::Vector2(120, 180));
  EXPECT_EQ(changes[4].phase, InputState::PointerPhase::Up);
  EXPECT_EQ(changes[5].pointerId, first) << "the freed slot is taken by the next finger";
  // Still down are the second finger, the mouse and the third finger.
  EXPECT_EQ(state.touchCount(), 3);
}

TEST_F(InputFixture, LosingFocusLetsGoOfEverythingHeldHereButNotOfScriptedFingers) {
  // This pointer is pressed on the state directly and never passes through input, so input does
  // not hold it and must not release it.
  state.pointerDown(1, {5, 5});  // a scripted control's finger
  press("left");
  press("space");
  feed(pointer(WindowEventType::MouseDown, 100, 900));
  feed(pointer(WindowEventType::FingerDown, 400, 800, 0, 11));
  EXPECT_EQ(feed(pointer(WindowEventType::FocusLost, 0, 0)), FrontEndAction::FocusLost);
  EXPECT_EQ(state.axis("Horizontal"), 0.0f);
  EXPECT_FALSE(state.key("space"));
  EXPECT_EQ(state.touchCount(), 1);
  EXPECT_TRUE(state.fingers().count(1));
  EXPECT_FALSE(input.mouseDown());
  EXPECT_EQ(input.fingersDown(), 0);
  // Minimizing asks for the same action as losing focus, even when nothing is held any more.
  EXPECT_EQ(feed(pointer(WindowEventType::Minimized, 0, 0)), FrontEndAction::FocusLost);
  // After the focus comes back the mouse works as before.
  feed(pointer(WindowEventType::MouseDown, 100, 900));
  // One is the scripted finger, the other the new press of the mouse.
  EXPECT_EQ(state.touchCount(), 2);
}

namespace {

// Builds a controller event. For an axis, the key field carries the axis name and x its value; for
// a button, the key field carries the button name.
WindowEvent pad(WindowEventType type, int id, const std::string& name = "", float value = 0.0f) {
  WindowEvent e;
  e.type = type;
  e.pad = id;
  e.key = name;
  e.x = value;
  return e;
}

}  // namespace

TEST_F(InputFixture, AControllerSteersWithItsStickAndPadFiresWithAAndPausesWithStart) {
  feed(pad(WindowEventType::PadAdded, 4, "Test Pad"));
  struct Case {
    const char* axis;
    float value;
    float horizontal;
    float vertical;
  };
  // The stick's y grows downwards; a lean inside the dead zone is exactly nothing.
  const Case cases[] = {
      {"leftx", 1.0f, 1.0f, 0.0f}, {"leftx", -1.0f, -1.0f, 0.0f}, {"leftx", 0.2f, 0.0f, 0.0f},
      {"leftx", 0.0f, 0.0f, 0.0f}, {"lefty", -1.0f, 0.0f, 1.0f},  {"lefty", 1.0f, 0.0f, -1.0f},
      {"lefty", 0.0f, 0.0f, 0.0f}, {"rightx", 1.0f, 0.0f, 0.0f},
  };
  // The stick keeps its last value between cases, so each axis is returned to 0.0 in the table
  // before the other is tried. Otherwise the old lean would show up in the expected pair.
  for (const Case& c : cases) {
    feed(pad(WindowEventType::PadAxis, 4, c.axis, c.value));
    EXPECT_FLOAT_EQ(state.axis("Horizontal"), c.horizontal) << c.axis << " " << c.value;
    EXPECT_FLOAT_EQ(state.axis("Vertical"), c.vertical) << c.axis << " " << c.value;
  }
  // The figures fit a dead zone of 0.25 with the rest stretched to the full range: (0.625 - 0.25)
  // / 0.75 = 0.5. Without the stretch, steering would jump as the stick left the dead zone.
  feed(pad(WindowEventType::PadAxis, 4, "leftx", 0.625f));
  EXPECT_NEAR(state.axis("Horizontal"), 0.5f, 1e-5f) << "past the dead zone it steers from nothing up";
  feed(pad(WindowEventType::PadAxis, 4, "leftx", 0.0f));

  // The d-pad steers as the arrows do, and adds to them without going past full.
  feed(pad(WindowEventType::PadButtonDown, 4, "dpleft"));
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), -1.0f);
  // Two sources now pull left, and the sum has to stop at -1.
  press("left");
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), -1.0f);
  lift("left");
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), -1.0f) << "the d-pad still holds it";
  feed(pad(WindowEventType::PadButtonUp, 4, "dpleft"));
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), 0.0f);

  // A is the fire key; the keyboard's space and A hold it together.
  feed(pad(WindowEventType::PadButtonDown, 4, "a"));
  EXPECT_TRUE(state.key("space"));
  // The key is pressed and let go while A is held, so a release from one device must not clear
  // what the other still holds.
  press("space");
  lift("space");
  EXPECT_TRUE(state.key("space")) << "A is still down";
  feed(pad(WindowEventType::PadButtonUp, 4, "a"));
  EXPECT_FALSE(state.key("space"));

  EXPECT_EQ(feed(pad(WindowEventType::PadButtonDown, 4, "start")), FrontEndAction::TogglePause);
  EXPECT_EQ(feed(pad(WindowEventType::PadButtonUp, 4, "start")), FrontEndAction::None);
  EXPECT_EQ(feed(pad(WindowEventType::PadButtonDown, 4, "b")), FrontEndAction::None);
}

TEST_F(InputFixture, AControllerWalksTheMenusAndPullingItOutLetsGo) {
  feed(pad(WindowEventType::PadAdded, 1));
  EXPECT_TRUE(input.takeMenuKeys().empty());
  feed(pad(WindowEventType::PadButtonDown, 1, "dpdown"));
  feed(pad(WindowEventType::PadButtonUp, 1, "dpdown"));
  feed(pad(WindowEventType::PadButtonDown, 1, "a"));
  feed(pad(WindowEventType::PadButtonUp, 1, "a"));
  // The stick moves the highlight once per lean, however long it is held or how it wobbles.
  for (float v : {0.3f, 0.7f, 0.9f, 0.5f, 0.8f, 0.1f, -0.8f, -0.9f, 0.0f})
    feed(pad(WindowEventType::PadAxis, 1, "lefty", v));
  feed(pad(WindowEventType::PadAxis, 1, "leftx", 1.0f));
  // The d-pad gives "down" and A gives "return". On the stick, the run from 0.3 to 0.8 gives one
  // "down", so the dip to 0.5 does not count as letting go; -0.8 gives "up" and -0.9 nothing more.
  // The sideways lean gives "right".
  EXPECT_EQ(input.takeMenuKeys(), (std::vector<std::string>{"down", "return", "down", "up", "right"}));
  EXPECT_TRUE(input.takeMenuKeys().empty());

  // Two controllers at once; pulling one out lets go of what it held, not of the other's.
  feed(pad(WindowEventType::PadAdded, 2));
  // From here controller 1 still leans its stick fully right while controller 2 holds A, so each
  // removal below has exactly one thing to let go of.
  feed(pad(WindowEventType::PadButtonDown, 2, "a"));
  feed(pad(WindowEventType::PadRemoved, 1));
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), 0.0f) << "the first one's stick went with it";
  EXPECT_TRUE(state.key("space"));
  feed(pad(WindowEventType::PadRemoved, 2));
  EXPECT_FALSE(state.key("space"));

  // Losing the window's focus lets go of a controller's buttons too.
  feed(pad(WindowEventType::PadAdded, 3));
  feed(pad(WindowEventType::PadButtonDown, 3, "a"));
  feed(pad(WindowEventType::PadAxis, 3, "leftx", -1.0f));
  WindowEvent lost;
  lost.type = WindowEventType::FocusLost;
  feed(lost);
  EXPECT_FALSE(state.key("space"));
  EXPECT_FLOAT_EQ(state.axis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, InAWideWindowPointersMapIntoTheFrameAndPressesOnTheBarsTouchNothing) {
  // The width is 1080 x 9 / 16 = 607.5, rounded to 608, and the left bar is (1920 - 608) / 2 = 656
  // wide.
  frame = PortraitFrame(1920, 1080);                    // the frame: x 656..1264, 608 x 1080
  feed(pointer(WindowEventType::MouseDown, 100, 500));  // on the left bar
  // A press that began on a bar stays ignored when it is dragged into the frame, and so does its
  // release there.
  feed(pointer(WindowEventType::MouseMove, 700, 500));
  feed(pointer(WindowEventType::MouseUp, 700, 500));
  feed(pointer(WindowEventType::FingerDown, 1800, 200, 0, 5));  // on the right bar
  EXPECT_EQ(state.touchCount(), 0) << "a touch on a bar is no touch at all";
  EXPECT_TRUE(state.takePointerChanges().empty());

  // A press in the frame lands where it is in the frame, with the engine's bottom-left origin; a drag
  // that slides onto a bar stays on the frame's edge until it is let go there.
  feed(pointer(WindowEventType::MouseDown, 756, 80));
  feed(pointer(WindowEventType::MouseMove, 20, 1079));
  feed(pointer(WindowEventType::MouseUp, 1900, 1079));
  const auto changes = state.takePointerChanges();
  // Positions are counted from the frame's left edge and from the bottom: 756 - 656 = 100 and 1080
  // - 80 = 1000. The drag to x 20 is held at the left edge, 0, and the release at x 1900 at the
  // right edge, 608.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].position, platform::Vector2(100, 1000));
  EXPECT_EQ(changes[1].position, platform::Vector2(0, 1));
  EXPECT_EQ(changes[2].phase, InputState::PointerPhase::Up);
  EXPECT_EQ(changes[2].position, platform::Vector2(608, 1));
  EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(InputFixture, UncoveringTheWindowAsksForARedrawAndF3ForTheOverlay) {
  WindowEvent exposed;
  exposed.type = WindowEventType::Exposed;
  EXPECT_EQ(feed(exposed), FrontEndAction::Redraw);
  // The overlay toggles on the first press; a repeat from a held key must not switch it back and
  // forth.
  EXPECT_EQ(feed(key(WindowEventType::KeyDown, "f3")), FrontEndAction::ToggleFps);
  EXPECT_EQ(feed(key(WindowEventType::KeyDown, "f3", false, true)), FrontEndAction::None)
      << "held, repeating";
}

/*
 * Checks the desktop window against real SDL and X11: key names, size, window class and icon, and
 * the translation of input into WindowEvents. The event tests put input into SDL's queue or a
 * virtual controller and collect what pollEvent makes of it through drain(). The window is shared
 * through GlHarness, so a test drains it first to start from an empty queue. The window class test
 * needs SDL to run on X11.
 */
#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "GlHarness.h"
#include "app/desktop/SdlWindow.h"

// Xlib last: its macros (None, Status ...) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace render_test {
namespace {

using desktop::SdlWindow;
using desktop::WindowEvent;
using desktop::WindowEventType;

// keyName is called without a window, so this needs no fixture. The keypad's plus and minus share
// the names of the main keys, while the equals key keeps a name of its own.
TEST(SdlWindowKeys, NamesTheKeysTheGameUses) {
  EXPECT_EQ(SdlWindow::keyName(SDLK_LEFT), "left");
  EXPECT_EQ(SdlWindow::keyName(SDLK_RIGHT), "right");
  EXPECT_EQ(SdlWindow::keyName(SDLK_UP), "up");
  EXPECT_EQ(SdlWindow::keyName(SDLK_DOWN), "down");
  EXPECT_EQ(SdlWindow::keyName(SDLK_a), "a");
  EXPECT_EQ(SdlWindow::keyName(SDLK_d), "d");
  EXPECT_EQ(SdlWindow::keyName(SDLK_w), "w");
  EXPECT_EQ(SdlWindow::keyName(SDLK_s), "s");
  EXPECT_EQ(SdlWindow::keyName(SDLK_m), "m");
  EXPECT_EQ(SdlWindow::keyName(SDLK_SPACE), "space");
  EXPECT_EQ(SdlWindow::keyName(SDLK_ESCAPE), "escape");
  EXPECT_EQ(SdlWindow::keyName(SDLK_RETURN), "return");
  EXPECT_EQ(SdlWindow::keyName(SDLK_F11), "f11");
  EXPECT_EQ(SdlWindow::keyName(SDLK_MINUS), "minus");
  EXPECT_EQ(SdlWindow::keyName(SDLK_KP_MINUS), "minus");
  EXPECT_EQ(SdlWindow::keyName(SDLK_PLUS), "plus");
  EXPECT_EQ(SdlWindow::keyName(SDLK_KP_PLUS), "plus");
  EXPECT_EQ(SdlWindow::keyName(SDLK_EQUALS), "equals");
  EXPECT_EQ(SdlWindow::keyName(SDLK_7), "7");
}

class SdlWindowTest : public GlTest {
 protected:
  // Polls until the queue is empty and returns the events in order of arrival. Called for its side
  // effect it throws away leftovers, so the next call holds just what happened in between.
  std::vector<WindowEvent> drain() {
    std::vector<WindowEvent> events;
    WindowEvent e;
    while (GlHarness::instance().window().pollEvent(e)) events.push_back(e);
    return events;
  }
};

TEST_F(SdlWindowTest, ReportsTheRequestedSize) {
  const desktop::PixelSize size = GlHarness::instance().window().size();
  EXPECT_EQ(size.width, 320);
  EXPECT_EQ(size.height, 480);
  EXPECT_FALSE(GlHarness::instance().window().fullscreen());
}

TEST_F(SdlWindowTest, TheWindowClassIsTheMenuEntrysNameAndTheWindowHasAnIcon) {
  SDL_Window* window = GlHarness::instance().window().handle();
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to learn its layout and refuses the request if it is not
  // filled in.
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
  // The x11 member used below belongs to a union and is valid for this subsystem only.
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(info.info.x11.display, info.info.x11.window, &hint), 0);
  // Copied into strings before Xlib's buffers are freed; the null test is needed because a
  // std::string must not be built from a null pointer.
  const std::string name = hint.res_name != nullptr ? hint.res_name : "";
  const std::string cls = hint.res_class != nullptr ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  // The menu entry is cannon-run.desktop with StartupWMClass=cannon-run.
  EXPECT_EQ(cls, "cannon-run");
  EXPECT_EQ(name, "cannon-run");

  const std::vector<std::uint8_t> red(16 * 16 * 4, 0xff);
  GlHarness::instance().window().setIcon(red.data(), 16, 16);
  const Atom iconAtom = XInternAtom(info.info.x11.display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length is given in 32-bit units, so 1 << 16 leaves ample room for the 2 + 256 = 258 items
  // of a 16 x 16 icon.
  ASSERT_EQ(XGetWindowProperty(info.info.x11.display, info.info.x11.window, iconAtom, 0, 1 << 16, False,
                               AnyPropertyType, &type, &format, &items, &after, &data),
            Success);
  EXPECT_EQ(items, 2u + 16u * 16u) << "width, height and the pixels";
  if (data != nullptr) XFree(data);
}

TEST_F(SdlWindowTest, TranslatesKeysPointersAndFingers) {
  drain();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, and the window reports pixels: 0.5 *
  // 320 = 160 and 0.25 * 480 = 120.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  SDL_Event emulated{};
  emulated.type = SDL_MOUSEBUTTONDOWN;
  // Marks a mouse event that SDL made from a touch. The finger event already reports that touch,
  // so passing both on would count one press twice.
  emulated.button.which = SDL_TOUCH_MOUSEID;
  emulated.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&emulated);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONUP;
  mouse.button.which = 0;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 30;
  mouse.button.y = 40;
  SDL_PushEvent(&mouse);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  const std::vector<WindowEvent> events = drain();
  // Five events went in. The size is asserted because the lines below index into the list.
  ASSERT_EQ(events.size(), 4u) << "the touch-emulated mouse press is dropped";
  EXPECT_EQ(events[0].type, WindowEventType::KeyDown);
  EXPECT_EQ(events[0].key, "return");
  EXPECT_TRUE(events[0].alt);
  EXPECT_EQ(events[1].type, WindowEventType::FingerDown);
  EXPECT_EQ(events[1].finger, 7);
  EXPECT_FLOAT_EQ(events[1].x, 160.0f);
  EXPECT_FLOAT_EQ(events[1].y, 120.0f);
  EXPECT_EQ(events[2].type, WindowEventType::MouseUp);
  EXPECT_EQ(events[2].button, 1);
  EXPECT_FLOAT_EQ(events[2].x, 30.0f);
  EXPECT_FLOAT_EQ(events[2].y, 40.0f);
  EXPECT_EQ(events[3].type, WindowEventType::Quit);
}

TEST_F(SdlWindowTest, AControllerPluggedInIsHeardUntilItIsPulledOut) {
  // The game opens them once its first frame is shown.
  GlHarness::instance().window().openGamePads();
  drain();
  // The test's window never has the focus, and SDL keeps a controller's input from a window without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL's virtual controller goes through the same game-controller path as a real one.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  std::vector<WindowEvent> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, WindowEventType::PadAdded);
  // The instance id, which stays with the controller while it is connected. It is not the device
  // index in `device`, which SDL wants for attaching and detaching.
  const int id = events[0].pad;
  EXPECT_GE(id, 0);

  // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
  // that the window opened the new controller itself.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  // Values set on a virtual joystick become events at the next update, so this must come before
  // the drain.
  SDL_JoystickUpdate();
  events = drain();
  bool pressedA = false;
  bool leaned = false;
  // Button and axis may arrive in either order and among other events, so the loop looks for both.
  // The lowest raw value, -32768, must come out as exactly -1.
  for (const WindowEvent& e : events) {
    EXPECT_EQ(e.pad, id);
    pressedA = pressedA || (e.type == WindowEventType::PadButtonDown && e.key == "a");
    leaned = leaned || (e.type == WindowEventType::PadAxis && e.key == "leftx" && e.x == -1.0f);
  }
  EXPECT_TRUE(pressedA);
  EXPECT_TRUE(leaned);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickUpdate();
  events = drain();
  ASSERT_FALSE(events.empty());
  // Looks at the last event alone, so other controller events may come before the release.
  EXPECT_EQ(events.back().type, WindowEventType::PadButtonUp);
  EXPECT_EQ(events.back().key, "a");

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, WindowEventType::PadRemoved);
  EXPECT_EQ(events.back().pad, id);
  // The hint holds for the whole process, so it is switched off again for the tests that follow.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

}  // namespace
}  // namespace render_test

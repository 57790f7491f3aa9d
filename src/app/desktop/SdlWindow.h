#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace desktop {

class GamePads;
class SdlVideo;

struct WindowConfig {
  int width = 540;
  int height = 960;
  std::string title = "Cannon Run";
  /// The window class (X11 WM_CLASS, Wayland app id): the menu entry's name, so the desktop pairs them.
  std::string windowClass = "cannon-run";
  bool fullscreen = false;
  bool resizable = true;
  /// A hidden window still has a working GL context (draw into an offscreen target there).
  bool hidden = false;
  /// Refuse SDL's invisible fallback drivers when no display is reachable (unless SDL_VIDEODRIVER asks
  /// for one by name): a game nobody can see would run forever.
  bool requireDisplay = false;
  bool vsync = true;
  /// Ignore width and height: size and place the window to fit the usable area of the display it opens
  /// on (WindowFit).
  bool fitToDisplay = false;
  /// The smallest size the player can drag the window to.
  int minimumWidth = 0;
  int minimumHeight = 0;
};

enum class WindowEventType : std::uint8_t {
  Quit,
  Resized,
  /// The window's content was damaged (uncovered) and must be drawn again.
  Exposed,
  FocusLost,
  FocusGained,
  Minimized,
  Restored,
  KeyDown,
  KeyUp,
  MouseDown,
  MouseUp,
  MouseMove,
  FingerDown,
  FingerUp,
  FingerMove,
  /// A game controller was plugged in (or was there at start) or pulled out; `pad` says which.
  PadAdded,
  PadRemoved,
  /// A controller's button: `key` is SDL's name for it ("a", "b", "start", "dpup", "dpleft" ...).
  PadButtonDown,
  PadButtonUp,
  /// A controller's axis moved: `key` is "leftx", "lefty", "rightx" ...; `x` its value in −1..1 (y grows
  /// downwards, as on the screen).
  PadAxis,
  /// Text typed (with the keyboard's layout and compose keys): `key` holds it as UTF-8.
  TextInput,
};

/// One input or window event. Positions are drawable pixels from the window's top-left.
struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  /// Keys: "left", "right", "up", "down", "a".."z", "0".."9", "space", "escape", "return", "f1".."f12",
  /// "minus", "plus", "equals", "tab", "backspace"; other keys get SDL's name in lower case.
  std::string key;
  bool alt = false;
  bool repeat = false;
  /// Mouse: 1 left, 2 middle, 3 right.
  int button = 0;
  std::int64_t finger = 0;
  /// Game controllers: the controller's instance id, the same from plugging in to pulling out.
  int pad = -1;
  float x = 0.0f;
  float y = 0.0f;
  /// Resized: the new drawable size.
  int width = 0;
  int height = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

/// A desktop window with an OpenGL ES 3.0 context, made current on construction. Touch events are
/// reported only as fingers (SDL's mouse emulation of touches is filtered out).
class SdlWindow {
 public:
  /// Throws std::runtime_error with a one-line reason when SDL, the window or the context fails.
  explicit SdlWindow(const WindowConfig& config = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Takes the next translated event; false when there is none left this frame.
  bool pollEvent(WindowEvent& event);
  void swap();
  /// Starts game controller support; until then controllers send no events. Those already plugged in
  /// arrive as PadAdded events then.
  void openGamePads();
  /// Returns false when the driver refused to change the swap interval.
  bool setVsync(bool on);
  void setFullscreen(bool on);
  /// Whether typed text arrives as TextInput events (on while a name is being typed).
  void setTextInput(bool on);
  /// Asks for a new size in window coordinates (a Resized event follows when it changes).
  void setSize(int width, int height);
  /// The window's icon from 8-bit RGBA pixels, rows top to bottom.
  void setIcon(const std::uint8_t* rgba, int width, int height);
  [[nodiscard]] bool fullscreen() const;
  void show();
  void makeCurrent();
  /// Size in window coordinates.
  [[nodiscard]] PixelSize size() const;
  /// Size of the GL drawable in pixels (what the renderer draws into).
  [[nodiscard]] PixelSize drawableSize() const;
  [[nodiscard]] SDL_Window* handle() const noexcept { return window_; }
  /// Our name for an SDL keycode, as used in WindowEvent::key.
  [[nodiscard]] static std::string keyName(std::int32_t sdlKeycode);

 private:
  bool translate(const void* sdlEvent, WindowEvent& out) const;

  std::unique_ptr<SdlVideo> video_;

  std::unique_ptr<GamePads> pads_;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace desktop

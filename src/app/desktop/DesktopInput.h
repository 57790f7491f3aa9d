#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/SdlWindow.h"
#include "app/frame/PortraitFrame.h"
#include "platform/math/Math.h"

namespace platform {
class InputState;
}

/// What an event asks of the front end itself rather than of the game's input.
enum class FrontEndAction : std::uint8_t {
  None,
  Quit,
  /// Escape: pause the run, or go on when it is paused.
  TogglePause,
  ToggleFullscreen,
  ToggleMute,
  VolumeDown,
  VolumeUp,
  /// The window lost focus or was minimised: everything held was let go; a run should pause.
  FocusLost,
  /// The drawable size changed (WindowEvent::width/height).
  Resized,
  /// The window's content must be drawn again though nothing in the game changed.
  Redraw,
  /// F3: the frame-rate overlay on or off.
  ToggleFps,
};

/// Feeds the window's events to the engine's input as the game expects them: the left mouse button is
/// one finger, touch fingers are fingers (several at once), arrows and WASD are the axes "Horizontal"
/// and "Vertical", every key is a key by its name ("space" fires). Pointer positions are mapped into the
/// portrait frame and turned from its top-left origin to the engine's bottom-left one; a press on a bar
/// beside the frame touches nothing, and a pointer held down that slides onto a bar stays at the frame's
/// edge.
class DesktopInput {
 public:
  /// Pointer ids of the mouse and of the first finger; far from the ones scripted controls use.
  static constexpr int kMousePointer = 100;
  static constexpr int kFirstFingerPointer = 200;

  explicit DesktopInput(platform::InputState& input) : input_(input) {}

  /// Applies one event in a window that shows the game in `frame` and says what else it asks for.
  FrontEndAction handle(const desktop::WindowEvent& event, const PortraitFrame& frame);
  /// Lets go of every key, the mouse and every finger this front end holds (not scripted ones).
  void releaseAll();

  /// The menu keys controllers pressed since the last call, in order.
  [[nodiscard]] std::vector<std::string> takeMenuKeys();
  /// A stick has to lean this far before it steers; past it, it steers from 0 up.
  static constexpr float kStickDeadZone = 0.25f;
  /// And this far to move a menu's highlight.
  static constexpr float kStickMenuLean = 0.6f;

  [[nodiscard]] bool mouseDown() const noexcept { return mouseDown_; }
  [[nodiscard]] int fingersDown() const noexcept { return static_cast<int>(fingers_.size()); }

 private:
  struct Pad {
    std::set<std::string> buttons;
    float x = 0.0f;
    float y = 0.0f;
    // Which way the stick leans for the menus: −1, 0 or 1 on each axis.
    int menuX = 0;
    int menuY = 0;
  };

  void key(const std::string& name, bool down);
  FrontEndAction pad(const desktop::WindowEvent& event);
  void refreshAxes();
  void refreshFire();
  [[nodiscard]] bool padHeld(const char* button) const;
  int fingerPointer(std::int64_t finger);

  platform::InputState& input_;
  std::set<std::string> held_;
  bool mouseDown_ = false;
  platform::Vector2 mouseAt_{0.0f};
  std::map<std::int64_t, int> fingers_;
  std::map<std::int64_t, platform::Vector2> fingerAt_;
  std::map<int, Pad> pads_;
  std::vector<std::string> menuKeys_;
};

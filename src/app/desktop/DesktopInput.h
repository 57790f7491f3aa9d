#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/common/PortraitFrame.h"
#include "app/desktop/SdlWindow.h"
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

  [[nodiscard]] bool mouseDown() const noexcept { return mouseDown_; }
  [[nodiscard]] int fingersDown() const noexcept { return static_cast<int>(fingers_.size()); }

 private:
  void key(const std::string& name, bool down);
  void refreshAxes();
  int fingerPointer(std::int64_t finger);

  platform::InputState& input_;
  std::set<std::string> held_;
  bool mouseDown_ = false;
  platform::Vector2 mouseAt_{0.0f};
  std::map<std::int64_t, int> fingers_;
  std::map<std::int64_t, platform::Vector2> fingerAt_;
};

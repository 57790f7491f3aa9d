#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class InputState;
}

/// Feeds the page's pointer and key events to the engine's input as the game expects them: the mouse's
/// left button is one finger, every touch is a finger of its own (steer and fire at once), arrows and
/// WASD are the axes "Horizontal" and "Vertical", every key is a key by the desktop's names ("space"
/// fires). Positions are in the engine's screen pixels, origin bottom left.
class WebInput {
 public:
  /// Pointer ids, as on the desktop: far from the ones scripted controls use.
  static constexpr int kMousePointer = 100;
  static constexpr int kFirstFingerPointer = 200;

  explicit WebInput(platform::InputState& input) : input_(input) {}

  void mouseDown(platform::Vector2 at);
  void mouseMove(platform::Vector2 at);
  void mouseUp(platform::Vector2 at);
  void touchStart(long identifier, platform::Vector2 at);
  void touchMove(long identifier, platform::Vector2 at);
  void touchEnd(long identifier, platform::Vector2 at);
  void key(const std::string& name, bool down);
  /// Lets go of every key, the mouse and every finger (the page was hidden, a touch was cancelled).
  void releaseAll();

  [[nodiscard]] bool mouseHeld() const noexcept { return mouseDown_; }
  [[nodiscard]] int fingersDown() const noexcept { return static_cast<int>(fingers_.size()); }

  /// The desktop's name of a browser KeyboardEvent.key ("ArrowLeft" → "left", " " → "space").
  [[nodiscard]] static std::string KeyName(const std::string& browserKey);

 private:
  struct Finger {
    int pointer = 0;
    platform::Vector2 at{0.0f};
  };
  void refreshAxes();

  platform::InputState& input_;
  std::set<std::string> held_;
  bool mouseDown_ = false;
  platform::Vector2 mouseAt_{0.0f};
  std::map<long, Finger> fingers_;
};
